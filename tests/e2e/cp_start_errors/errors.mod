// An engine solution takes values of integer variables only: an interval
// setter is refused with the arguments it was given.
using CP;
dvar int x in 0..3;
subject to {
  x >= 1;
}
main {
  var m = thisKalModel;
  m.generate();
  var s = new QorKalCPSolution();
  s.setValue(m.x, 2);
  cp.setStartingPoint(s);
  s.setStart(m.x, 2);
}
