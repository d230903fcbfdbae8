// Min-cost flow over a network given as a tuple set of arcs.
{string} Nodes = ...;
tuple Arc { string orig; string dest; float cost; float cap; }
{Arc} Arcs = ...;
float supply[Nodes] = ...;

dvar float+ flow[a in Arcs] in 0..a.cap;

minimize sum(a in Arcs) a.cost * flow[a];
subject to {
  forall(n in Nodes)
    balance: sum(a in Arcs : a.orig == n) flow[a] - sum(a in Arcs : a.dest == n) flow[a] == supply[n];
}

float outflow[n in Nodes] = sum(a in Arcs : a.orig == n) flow[a];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var a in thisKalModel.Arcs)
      if (thisKalModel.flow[a] > 1e-6) writeln(a.orig, " -> ", a.dest, " ", thisKalModel.flow[a]);
    for (var n in thisKalModel.Nodes) writeln(n, " sends ", thisKalModel.outflow[n]);
  }
}
