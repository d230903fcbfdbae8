// After a solve, a set of tuple fields filtered on the solution values of a
// variable array indexed by the tuples.
tuple Arc { string src; string dst; float cost; int cap; }
{Arc} Arcs = ...;
{string} Nodes = {a.src | a in Arcs} union {a.dst | a in Arcs};
float supply[Nodes] = ...;
dvar float+ flow[Arcs];
minimize sum(a in Arcs) a.cost * flow[a];
subject to {
  forall(n in Nodes)
    sum(a in Arcs: a.src == n) flow[a] - sum(a in Arcs: a.dst == n) flow[a] == supply[n];
  forall(a in Arcs) flow[a] <= a.cap;
}
{string} senders = {a.src | a in Arcs: flow[a] > 0};
{string} idle = {a.dst | a in Arcs: flow[a] == 0};
execute {
  writeln("senders = ", senders, ", idle = ", idle);
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("cost = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
