// The engine's search factory seen from a script: named evaluators (in any
// letter case), selectors and phases, handed to the engine before a solve and
// to the main block's solve itself.
using CP;
range Slots = 1..4;
dvar int start[Slots] in 0..9;
minimize start[4];
subject to {
  forall(s in 1..3) start[s] + 2 <= start[s + 1];
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  var f = cp.factory;
  writeln(f.value);
  writeln(f.explicitValueEval);
  writeln(f.DomainSize(), " ", f.selectSmallest(f.domainSize()), " ", f.selectLargest(2, f.value()), " ",
          f.selectRandomVar(), " ", f.selectRandomValue());
  var byIndex = f.searchPhase(m.start, f.selectSmallest(f.varIndex(m.start)), f.selectSmallest(f.value()));
  var plain = f.searchPhase(m.start);
  var choosers = f.searchPhase(new Array(f.selectSmallest(f.domainSize()), f.selectRandomVar()), f.selectLargest(f.value()));
  cp.setSearchPhases(byIndex, plain);
  writeln("with phases: ", cp.solve(), ", end at ", cp.getObjValue());
  writeln("with a phase given to solve: ", cp.solve(choosers), ", end at ", cp.getObjValue());
  cp.setSearchPhases();
  writeln("default search: ", cp.solve(), ", end at ", cp.getObjValue());
}
