// The quotient of two integer expressions is a float: the best ratio under
// a float comparison.
using CP;
dvar int x in 1..10;
dvar int y in 1..10;
maximize x / y;
subject to {
  x + y == 10;
  x <= 2 * y;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln("ratio ", cp.getObjValue(), " x ", m.x, " y ", m.y);
}
