// Array items chosen by decision variables: a data array, a row of a
// two-dimensional array, and an array of decision variables.
using CP;
range W = 1..4;
int cost[W][W] = [[9, 2, 7, 8], [6, 4, 3, 7], [5, 8, 1, 8], [7, 6, 9, 4]];
int bonus[W] = [5, 3, 8, 1];
dvar int job[W] in W;
dvar int b in W;
dvar int c in 0..10;
dvar int y[W] in 0..3;
minimize sum(w in W) cost[w][job[w]] - c;
subject to {
  allDifferent(job);
  c == bonus[b];
  y[b] == 3;
  forall(w in W) y[w] <= w;
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (cp.solve()) {
    var m = thisKalModel;
    writeln("objective ", cp.getObjValue(), " jobs ", m.job, " b ", m.b, " c ", m.c, " y ", m.y);
  }
}
