// An element read at a data index outside its array is reported with the
// construct it comes from, without addresses, and the run fails.
using CP;
range R = 1..3;
dvar int x[R] in 0..3;
int k = 5;
dexpr int e = element(all(i in R) x[i], k);
subject to {
  e >= 1;
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (cp.solve()) writeln(thisKalModel.x);
}
