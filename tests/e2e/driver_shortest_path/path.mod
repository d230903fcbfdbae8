// Shortest path as a flow over a set of links, with tuple patterns as generators.
tuple Link { int i; int j; }
{int} Nodes = {1, 2, 3, 4};
{Link} Links = {<1,2>, <1,3>, <2,3>, <2,4>, <3,4>};
float len[Links] = [4, 2, 1, 5, 8];
dvar boolean use[Links];
dexpr float pathLength = sum(l in Links) len[l] * use[l];
minimize pathLength;
subject to {
  forall(n in Nodes)
    flow: sum(<n, j> in Links) use[<n, j>] - sum(<i, n> in Links) use[<i, n>]
          == (n == 1 ? 1 : (n == 4 ? -1 : 0));
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("shortest ", thisKalModel.pathLength);
    for (var l in thisKalModel.Links) if (thisKalModel.use[l] > 0.5) writeln(l.i, "-", l.j);
  }
}
