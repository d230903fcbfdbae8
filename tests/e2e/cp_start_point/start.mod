// A starting point built in main steers the engine's first solution, with
// the default search and with a search phase; the other solutions still come.
using CP;
range R = 1..5;
dvar int x[R] in 0..9;
int hint[R] = [9, 0, 8, 1, 7];
maximize sum(i in R) x[i];
subject to {
  allDifferent(x);
  forall(i in 1..4) x[i] + x[i + 1] <= 15;
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  var m = thisKalModel;
  m.generate();
  var s = new QorKalCPSolution();
  s.setValue(m.x, m.hint);
  cp.setStartingPoint(s);
  cp.startNewSearch();
  if (cp.next()) writeln("from the hint: ", m.x, " value ", cp.getObjValue());
  cp.endSearch();
  // The engine keeps its own copy: changing s afterwards changes nothing.
  s.setValue(m.x[1], 2);
  cp.startNewSearch();
  if (cp.next()) writeln("copy kept: ", m.x);
  cp.endSearch();
  // Under a phase: values that clash (x[1] = x[2] = 2) steer as far as
  // they go, the phase completes the rest.
  var f = cp.factory;
  cp.setSearchPhases(f.searchPhase(m.x, f.selectSmallest(f.varIndex(m.x)), f.selectSmallest(f.value())));
  s.setValue(m.x[2], 2);
  s.setMin(m.x[3], 5);
  cp.setStartingPoint(s);
  cp.startNewSearch();
  if (cp.next()) writeln("clashing values: ", m.x);
  cp.endSearch();
  cp.clearStartingPoint();
  cp.startNewSearch();
  if (cp.next()) writeln("no starting point: ", m.x);
  cp.endSearch();
  cp.setSearchPhases();
  cp.setStartingPoint(s);
  if (cp.solve()) writeln("optimum ", cp.getObjValue());
  s.end();
}
