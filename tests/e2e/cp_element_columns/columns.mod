// Array items chosen by a decision variable in a subscript other than the
// last: a column of a cost table, a row of a variable matrix, and the middle
// dimension of a three-dimensional table.
using CP;
range W = 1..3;
range J = 1..3;
int cost[J][W] = [[4, 7, 3], [2, 9, 5], [8, 1, 6]];
int t[1..2][1..3][1..2] = [[[1, 2], [3, 4], [5, 6]], [[7, 8], [9, 10], [11, 12]]];
dvar int job[W] in J;
dvar int b in 1..3;
dvar int x[1..3][1..3] in 0..9;
dvar int k in 1..3;
dvar int y[1..2] in 0..20;
minimize sum(w in W) cost[job[w]][w] - y[1] - y[2];
subject to {
  allDifferent(job);
  x[b][2] == 7;
  b >= 2;
  y[1] == t[2][k][1];
  y[2] == t[1][k][2];
  k <= 2;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("job ", m.job, " cost ", cp.getObjValue());
    writeln("b ", m.b, " x[b][2] ", m.x[m.b][2]);
    writeln("k ", m.k, " y ", m.y);
  }
}
