// A float objective to minimise; the float comparison 2.5 * x <= 11 cuts the
// domain of x to 0..4. The log states the optimum with its tolerance.
using CP;
dvar int x in 0..10;
dvar int y in 0..10;
minimize 0.5 * x + y / 3;
subject to {
  x + y >= 7;
  2.5 * x <= 11;
}
main {
  var m = thisKalModel;
  m.generate();
  cp.param.Workers = 1;
  if (cp.solve()) writeln("objective ", cp.getObjValue(), " x ", m.x, " y ", m.y);
}
