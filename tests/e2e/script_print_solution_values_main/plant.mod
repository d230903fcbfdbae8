// What a script prints of the model's arrays before and after a solve, and
// the solution print once the integer variables are relaxed.
{string} Lines = {"a", "b"};
dvar float+ run[Lines];
dvar int+ crews[1..2][1..2] in 0..10;
dvar int batch;

minimize sum(l in Lines) run[l] + sum(i in 1..2, j in 1..2) crews[i][j] + batch;

subject to {
  forall(l in Lines)
    cover: run[l] + crews[1][1] >= 1.1666666;
  2 * crews[2][2] >= 9;
  6 * batch >= 7;
}
main {
  var m = thisKalModel;
  m.generate();
  writeln("before: ", m.run, " ", m.crews, " ", m.crews[2]);
  writeln("rows: ", m.cover);
  writeln("names: ", m.run["b"].name, " ", m.crews[2][1].name, " ", m.cover["a"].name);
  vorax.solve();
  writeln("after: ", m.run, " ", m.crews[2]);
  m.convertAllIntVars();
  vorax.solve();
  write(m.printSolution());
  writeln("relaxed: ", m.crews[2]);
}
