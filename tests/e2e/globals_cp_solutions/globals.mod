// Globals over arrays solved by the engine: every solution listed and
// counted. The pair (a, b) comes from a table, x holds different values and
// comes lexicographically before y.
using CP;
tuple pair { int a; int b; }
{pair} allowed = {<0, 1>, <1, 2>, <2, 0>};
dvar int a in 0..2;
dvar int b in 0..2;
dvar int x[1..2] in 0..1;
dvar int y[1..2] in 0..1;
subject to {
  allowedAssignments(allowed, a, b);
  lex(x, y);
  allDifferent(x);
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  var found = new Array();
  cp.startNewSearch();
  while (cp.next())
    found[found.length] = "" + thisKalModel.a + " " + thisKalModel.b + " " + thisKalModel.x + " " + thisKalModel.y;
  cp.endSearch();
  found.sort();
  for (var i = 0; i < found.length; i++) writeln(found[i]);
  writeln(found.length, " solutions");
}
