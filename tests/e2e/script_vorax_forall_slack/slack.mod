// The solver's slack of rows labelled under a forall and of a single row.
{string} S = {"a", "b"};
float cap[S] = [3, 5];
dvar float+ x[S] in 0..10;
maximize sum(s in S) x[s];
subject to {
  forall(s in S) lim: x[s] <= cap[s];
  total: sum(s in S) x[s] <= 6;
}
main {
  var m = thisKalModel;
  m.generate();
  vorax.solve();
  writeln("slacks: ", vorax.getSlack(m.lim["a"]), " ", vorax.getSlack(m.lim["b"]), " ", vorax.getSlack(m.total));
}
