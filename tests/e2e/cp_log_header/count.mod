// The search log's header counts the model's variables and constraints.
using CP;
dvar int x[1..3] in 0..5;
minimize x[1] + x[2] + x[3];
subject to {
  x[1] + x[2] >= 4;
  x[2] != x[3];
  allDifferent(x);
}
main {
  thisKalModel.generate();
  cp.solve();
  writeln("objective ", cp.getObjValue());
}
