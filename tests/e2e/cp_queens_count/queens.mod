// Every placement of six queens on a six-by-six board, counted by walking
// the solutions of the engine one by one; the placements are listed in
// sorted order, whatever order the search finds them in.
using CP;
int n = 6;
range Rows = 1..n;
dvar int col[Rows] in 1..n;
subject to {
  allDifferent(col);
  forall(r1 in Rows, r2 in Rows: r1 < r2) {
    col[r1] + r1 != col[r2] + r2;
    col[r1] - r1 != col[r2] - r2;
  }
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  var found = new Array();
  cp.startNewSearch();
  while (cp.next()) found[found.length] = "" + thisKalModel.col;
  cp.endSearch();
  found.sort();
  for (var i = 0; i < found.length; i++) writeln(found[i]);
  writeln(found.length, " placements");
}
