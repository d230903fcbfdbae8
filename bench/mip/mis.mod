// Maximum weighted independent set on a pseudo-random graph, one row per edge.
int n = ...;
int density = ...;   // edges per hundred pairs
range Nodes = 1..n;
int weight[i in Nodes] = 1 + ((i * 17) mod 5);
dvar boolean pick[Nodes];
maximize sum(i in Nodes) weight[i] * pick[i];
subject to {
  forall(i in Nodes, j in Nodes : i < j && (i * 7919 + j * 104729 + i * j * 31) mod 100 < density)
    edge: pick[i] + pick[j] <= 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}
