// A search phase over something that is not a decision variable.
using CP;
range Slots = 1..4;
dvar int start[Slots] in 0..9;
subject to {
  forall(s in 1..3) start[s] + 2 <= start[s + 1];
}
main {
  thisKalModel.generate();
  var f = cp.factory;
  var p = f.searchPhase(thisKalModel.start);
  writeln("a phase over start: ", p);
  f.searchPhase("start");
}
