// Branching priority and direction of variables, the solution values of whole
// arrays of variables, and bound ranges after an LP solve; a direction that
// names none is refused.
{string} S = {"a", "b"};
dvar float+ x[S] in 0..10;
dvar int+ k[1..2][S] in 0..5;
maximize sum(s in S) x[s] + sum(i in 1..2, s in S) k[i][s];
subject to {
  forall(s in S) c: x[s] + k[1][s] <= 7.5;
  sum(i in 1..2, s in S) k[i][s] <= 3;
}
main {
  var m = thisKalModel;
  m.generate();
  writeln("before: ", m.x.solutionValue, " ", m.x["a"].priority, " ", m.x["a"].direction);
  m.x["a"].priority = 4;
  m.x["b"].direction = "BranchUp";
  writeln("set: ", m.x["a"].priority, " ", m.x["b"].direction, " ", m.x["a"].direction);
  vorax.solve();
  var values = m.x.solutionValue;
  writeln("after: ", values, " ", values["b"], " ", m.k.solutionValue, " ", m.k.solutionValue[1]);
  writeln("boundSA on a MIP: ", m.x["a"]._boundSA);
  m.convertAllIntVars();
  vorax.solve();
  writeln("relaxed: ", m.k.solutionValue);
  var sa = m.x["a"]._boundSA;
  writeln("boundSA: ", sa.length, " ", sa[0], " ", sa[1], " ", sa[2], " ", sa[3]);
  m.x["a"].direction = "Sideways";
}
