// A starting point may give a value to a variable no constraint uses: the
// engine takes the variable in and its value is the one the start gave.
using CP;
dvar int x in 0..9;
dvar int spare in 0..9;
maximize x;
subject to {
  x <= 5;
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln("without a start: x ", m.x, " spare ", m.spare);
  var s = new QorKalCPSolution();
  s.setValue(m.spare, 4);
  cp.setStartingPoint(s);
  if (cp.solve()) writeln("with a start: x ", m.x, " spare ", m.spare);
  s.end();
}
