// A model using CP changed from main between solves: a variable's bound and
// a labelled constraint's bound; each solve sees the model as it is then.
using CP;
dvar int x in 0..10;
dvar int y in 0..10;
maximize x + y;
subject to {
  capacity: x + 2 * y <= 12;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln("as written: x = ", m.x, ", y = ", m.y, ", ", cp.getObjValue());
  m.x.UB = 4;
  if (cp.solve()) writeln("x at most 4: x = ", m.x, ", y = ", m.y, ", ", cp.getObjValue());
  m.capacity.UB = 6;
  if (cp.solve()) writeln("capacity 6: x = ", m.x, ", y = ", m.y, ", ", cp.getObjValue());
}
