// Two-dimensional arrays of tuples, tuple sets, string sets, variables and
// decision expressions as scripts print them, before and after a solve.
tuple Pair { int a; string b; }
range R = 1..2;
{string} S = {"p", "q"};
Pair grid[R][S] = [[<1, "x">, <2, "y">], [<3, "z">, <4, "w">]];
{Pair} groups[R][S] = [[{<1, "x">}, {}], [{<2, "y">, <3, "z">}, {<4, "w">}]];
{string} names[R][S] = [[{"a"}, {"b", "c"}], [{}, {"d"}]];
dvar float+ v[R][S] in 0..5;
dvar boolean on[R];
dexpr float twice[r in R][s in S] = 2 * v[r][s];
dexpr int count[r in R] = on[r] + 1;
maximize sum(r in R, s in S) v[r][s] + sum(r in R) on[r];
subject to {
  forall(r in R, s in S) lim: v[r][s] <= r + 0.5;
}
main {
  var m = thisKalModel;
  m.generate();
  writeln("tuples: ", m.grid, " | ", m.grid[2], " | ", m.grid[2]["q"]);
  writeln("sets: ", m.groups, " | ", m.names[1]);
  writeln("before: ", m.v, " | ", m.on, " | ", m.twice, " | ", m.twice[1], " | ", m.count);
  vorax.solve();
  writeln("after: ", m.v, " | ", m.on, " | ", m.twice, " | ", m.twice[1], " | ", m.count);
  writeln("items: ", m.twice[2]["q"], " ", m.count[1], " ", m.v[1]["p"], " ", m.lim[2]["q"].slack);
  write(m.printSolution());
}
