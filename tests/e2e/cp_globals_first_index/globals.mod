// Globals whose values name positions of arrays indexed from 1: inverse,
// pack and subCircuit count their solutions as brute force does.
using CP;
int w[1..3] = [1, 2, 3];
dvar int f[1..3] in 1..3;
dvar int g[1..3] in 1..3;
dvar int load[1..2] in 0..6;
dvar int where[1..3] in 1..2;
dvar int next[1..4] in 1..4;
subject to {
  inverse(f, g);
  pack(load, where, w);
  subCircuit(next);
}
main {
  thisKalModel.generate();
  cp.param.LogVerbosity = "Quiet";
  cp.startNewSearch();
  var n = 0;
  while (cp.next()) n++;
  cp.endSearch();
  // 6 inverse pairs, 8 packings, 21 sub-circuits of four nodes
  writeln("solutions ", n, " = ", 6 * 8 * 21);
}
