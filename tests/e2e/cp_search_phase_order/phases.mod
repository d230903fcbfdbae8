// Search phases set from a script steer the engine's search: the first solution follows them.
using CP;
range Slots = 1..4;
dvar int start[Slots] in 0..9;
subject to {
  forall(s in 1..3) start[s] + 2 <= start[s + 1];
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  var f = cp.factory;
  cp.setSearchPhases(f.searchPhase(m.start, f.selectSmallest(f.varIndex(m.start)), f.selectLargest(f.value())));
  cp.startNewSearch();
  if (cp.next()) writeln("largest first: ", m.start);
  cp.endSearch();
  // a phase over start[2] alone; the default search completes the others
  cp.setSearchPhases(f.searchPhase(new Array(m.start[2]), f.selectSmallest(f.domainSize()), f.selectLargest(f.value())));
  cp.startNewSearch();
  if (cp.next()) writeln("start[2] largest: ", m.start);
  cp.endSearch();
  cp.setSearchPhases();
  cp.startNewSearch();
  if (cp.next()) writeln("default: ", m.start);
  cp.endSearch();
}
