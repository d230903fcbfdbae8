// String comparisons in the shorthand pair form of a forall and in an if
// statement inside the constraint block.
{string} S = {"b", "a", "c"};
dvar float z[S] in 0..5;
maximize sum(s in S) z[s];
subject to {
  // a-b, a-c and b-c, once each
  forall(s, t in S: s < t) z[s] + z[t] <= 6;
  forall(s in S) {
    if (s <= "b") z[s] <= 1;
  }
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("total = ", vorax.getObjValue());
  thisKalModel.postProcess();
  for (var s in thisKalModel.S) writeln(s, " = ", thisKalModel.z[s]);
}
