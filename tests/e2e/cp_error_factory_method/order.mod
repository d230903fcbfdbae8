// A named evaluator called with arguments none of its forms takes.
using CP;
range Slots = 1..4;
dvar int start[Slots] in 0..9;
subject to {
  forall(s in 1..3) start[s] + 2 <= start[s + 1];
}
main {
  thisKalModel.generate();
  var f = cp.factory;
  writeln(f.varIndex);
  writeln(f.varIndex(thisKalModel.start));
  f.varIndex(3);
}
