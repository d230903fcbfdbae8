// Globals a modeller combines: a permutation and its inverse, items packed
// into two bins, an allowed pair of values from a tuple set, an implication,
// an absolute value, and the spread between the largest and the smallest of
// a filtered set of cells, minimised; the optimum is unique.
using CP;
range R = 1..5;
dvar int x[R] in 1..5;
dvar int y[R] in 1..5;
dvar int load[1..2] in 0..20;
dvar int bin[R] in 1..2;
int weight[R] = [2, 3, 4, 1, 5];
dvar int d in -5..5;
tuple pair { int a; int b; }
{pair} ok = {<1, 4>, <2, 5>, <3, 3>};
dexpr int spread = max(i in R: i > 1) x[i] - min(i in R: i > 1) x[i];
minimize spread + load[2];
subject to {
  count(x, 3) == 1;
  inverse(x, y);
  pack(load, bin, weight);
  allowedAssignments(ok, x[1], x[2]);
  (x[1] == 2) => (y[1] >= 4);
  abs(d) == x[4];
  d <= 0;
  forall(i in R: i mod 2 == 0) bin[i] == 2;
  allDifferent(all(i in R: i > 2) x[i]);
  x[3] < x[5];
  x[5] < x[4];
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("objective ", cp.getObjValue(), " spread ", m.spread);
    writeln("x = ", m.x, " y = ", m.y);
    writeln("load = ", m.load, " bin = ", m.bin, " d = ", m.d);
  }
}
