// Foralls over a body of two constraints, collected maps with a filter, and
// sums, minima and maxima over comprehensions: the optimum puts x[3..5] at
// 3, 4, 5 and one of x[1], x[2] at 0 (the only zero), the other at 1.
using CP;
range I = 1..5;
dvar int x[I] in 0..9;
maximize sum(i in I: i >= 3) x[i] - max(i in 1..2) x[i] - min(i in 1..2) x[i];
subject to {
  forall(i in I) { x[i] <= i; x[i] >= 0; }
  allDifferent(all(i in I: i >= 3) x[i]);
  count(all(i in I) x[i], 0) == 1;
  x[1] + x[2] >= 1;
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (cp.solve()) {
    writeln("objective ", cp.getObjValue());
    writeln("x[3], x[4], x[5] = ", thisKalModel.x[3], ", ", thisKalModel.x[4], ", ", thisKalModel.x[5]);
    writeln("x[1] + x[2] = ", thisKalModel.x[1] + thisKalModel.x[2]);
    writeln("x[1] * x[2] = ", thisKalModel.x[1] * thisKalModel.x[2]);
  }
}
