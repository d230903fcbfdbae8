// A division by a data item that is 0 in one instance is refused.
float c[1..3] = [2, 0, 1];
dvar float x[1..3] in 0..10;
maximize sum(i in 1..3) x[i];
subject to {
  forall(i in 1..3) x[i] / c[i] <= 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
}
