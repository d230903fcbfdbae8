// Labelled constraints of a model using CP, alone and in a forall: the
// model solves, changes of a labelled constraint's bound reach the next
// solve, and changing a constraint of a forall family is refused.
using CP;
range R = 1..3;
dvar int x[R] in 0..10;
constraint cap[R];
maximize sum(i in R) x[i];
subject to {
  total: sum(i in R) x[i] <= 20;
  forall(i in R) cap[i]: x[i] <= 8;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln(m.x, " ", cp.getObjValue());
  m.total.UB = 12;
  if (cp.solve()) writeln(m.x, " ", cp.getObjValue());
  m.x[1].UB = 2;
  if (cp.solve()) writeln(m.x, " ", cp.getObjValue());
  m.cap[2].UB = 3;
  writeln("not reached");
}
