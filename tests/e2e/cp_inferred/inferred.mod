// Inferred expressions over a collected array are a hint to the engine:
// the model solves as it would without them.
using CP;
range R = 1..3;
dvar int x[R] in 0..5;
dexpr int s = sum(i in R) x[i];
maximize s;
subject to {
  inferred(all(i in R) x[i]);
  x[1] + x[2] <= 4;
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (cp.solve()) writeln(thisKalModel.x, " ", cp.getObjValue());
}
