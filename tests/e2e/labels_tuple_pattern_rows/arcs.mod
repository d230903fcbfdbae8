// Rows labelled under foralls over tuple patterns: one label dimension per
// free component, a shared index once, a constant component none.
tuple Arc { int orig; int dest; float cap; }
{Arc} Arcs = {<1, 2, 4>, <1, 3, 2>, <2, 3, 5>};

dvar float+ flow[Arcs];

minimize sum(a in Arcs) flow[a];

subject to {
  forall(<i, j, c> in Arcs)
    need: flow[<i, j, c>] >= c / 2;
  forall(<i, j, c> in Arcs, <j, k, d> in Arcs)
    path: flow[<i, j, c>] + flow[<j, k, d>] >= 6;
  forall(<1, j, c> in Arcs)
    fromOne: flow[<1, j, c>] <= 10;
}
main {
  thisKalModel.generate();
  vorax.solve();
  var m = thisKalModel;
  writeln("total ", vorax.getObjValue());
  writeln(m.need[1][3][2].name, " slack ", m.need[1][3][2].slack, " dual ", m.need[1][3][2].dual);
  writeln(m.path[1][2][4][3][5].name, " slack ", m.path[1][2][4][3][5].slack, " dual ", m.path[1][2][4][3][5].dual);
  writeln(m.fromOne[3][2].name, " slack ", m.fromOne[3][2].slack);
}
