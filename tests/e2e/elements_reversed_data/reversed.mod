// Each x[i] is bounded by the data item read from the other end of a.
int n = 4;
float a[1..n] = [1, 2, 3, 4];
dvar float x[1..n] in 0..10;
maximize sum(i in 1..n) i * x[i];
subject to {
  forall(i in 1..n) x[i] <= a[n + 1 - i];
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 4; i++) writeln("x[", i, "] = ", thisKalModel.x[i].solutionValue);
}
