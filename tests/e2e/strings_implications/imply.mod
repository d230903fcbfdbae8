// String comparisons as the conditions of implications, per item.
{string} S = {"b", "a", "c"};
dvar float x[S] in 0..5;
maximize sum(s in S) x[s];
subject to {
  // only "a" is before "b"
  forall(s in S) (s < "b") => x[s] <= 1;
  forall(s in S) (s == "c") => x[s] <= 2;
  forall(s in S) (s != "c" && s >= "b") => x[s] <= 3;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln(vorax.getObjValue());
  thisKalModel.postProcess();
  for (var s in thisKalModel.S) write(s, "=", thisKalModel.x[s], " ");
  writeln();
}
