// A conditional expression in a forall picks its branch per instance.
float w[1..4] = [1, 2, 3, 4];
dvar float x[1..4] in 0..10;
maximize sum(i in 1..4) x[i];
subject to {
  forall(i in 1..4) (i < 3 ? x[i] : 2 * x[i]) <= 4;
  forall(i in 1..4) x[i] <= (w[i] > 2 ? w[i] : 10 * w[i]);
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 4; i++) writeln("x[", i, "] = ", thisKalModel.x[i].solutionValue);
}
