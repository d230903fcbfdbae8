// Every 3 by 3 magic square: the nine cells all different over a
// collected array, rows, columns and both diagonals summing to the same
// total. The eight squares are the rotations and reflections of one.
using CP;
int n = 3;
range R = 1..n;
int total = n * (n * n + 1) div 2;
dvar int sq[R][R] in 1..n*n;
subject to {
  allDifferent(all(i in R, j in R) sq[i][j]);
  forall(i in R) sum(j in R) sq[i][j] == total;
  forall(j in R) sum(i in R) sq[i][j] == total;
  sum(i in R) sq[i][i] == total;
  sum(i in R) sq[i][n + 1 - i] == total;
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  var m = thisKalModel;
  m.generate();
  var found = new Array();
  cp.startNewSearch();
  while (cp.next()) found[found.length] = "" + m.sq[1] + m.sq[2] + m.sq[3];
  cp.endSearch();
  found.sort();
  for (var i = 0; i < found.length; i++) writeln(found[i]);
  writeln(found.length, " squares, centre ", m.sq[2][2]);
}
