// Global expressions inside decision expressions: each worker's cost with a
// bonus read by element, the number of workers at the top level by count,
// a table of forbidden pairs; their values print after the solve like any
// decision expression.
using CP;
range W = 1..4;
range T = 1..4;
int cost[W][T] = [[9, 2, 7, 8], [6, 4, 3, 7], [5, 8, 1, 8], [7, 6, 9, 4]];
int bonus[T] = [3, 1, 4, 1];
tuple pair { int w; int t; }
{pair} banned = {<1, 2>, <3, 3>};
dvar int task[W] in T;
dvar int level[W] in 0..2;
dexpr int c[w in W] = cost[w][task[w]] + element(bonus, task[w]);
dexpr int high = count(level, 2);
minimize sum(w in W) c[w] + high;
subject to {
  allDifferent(task);
  forbiddenAssignments(banned, task[1], task[2]);
  forall(w in W) level[w] >= (task[w] > 2);
  forall(w in W: w > 2) element(bonus, task[w]) <= 3;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("objective ", cp.getObjValue());
    writeln("task = ", m.task);
    writeln("c = ", m.c, " high ", m.high);
  }
}
