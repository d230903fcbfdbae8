// Decision expressions of a model using CP, in the objective and in a
// constraint, stand for the expressions they name.
using CP;
range R = 1..3;
dvar int x[R] in 0..5;
dexpr int total = sum(i in R) x[i];
dexpr int spread = x[3] - x[1];
maximize total;
subject to {
  x[1] + x[2] <= 4;
  spread <= 1;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln("x = ", m.x, ", total ", cp.getObjValue());
}
