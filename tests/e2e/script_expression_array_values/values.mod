// The solution values of whole arrays of decision expressions, float and
// integer: undefined before a solve, indexable arrays after it.
{string} S = {"a", "b"};
range R = 1..2;
dvar float+ x[S] in 0..4;
dvar int+ k[R] in 0..3;
dexpr float twice[s in S] = 2 * x[s];
dexpr int next[r in R] = k[r] + 1;
maximize sum(s in S) x[s] + sum(r in R) k[r];
subject to { forall(s in S) x[s] <= 1.5; }
main {
  var m = thisKalModel;
  m.generate();
  writeln("before: ", m.twice.solutionValue);
  vorax.solve();
  var t = m.twice.solutionValue;
  writeln("after: ", t, " ", t["b"], " ", m.next.solutionValue, " ", m.next.solutionValue[2]);
}
