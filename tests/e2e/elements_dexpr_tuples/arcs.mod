// An array of decision expressions indexed by a tuple set.
tuple Arc { string from; string dest; float cost; }
{Arc} Arcs = {<"a", "b", 2>, <"b", "c", 3>, <"a", "c", 6>};
dvar float flow[Arcs] in 0..5;
dexpr float spend[a in Arcs] = a.cost * flow[a];
minimize sum(a in Arcs) spend[a];
subject to {
  forall(a in Arcs : a.dest == "c") spend[a] >= 3;
  sum(a in Arcs : a.from == "a") flow[a] >= 2;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var a in thisKalModel.Arcs) writeln(a.from, " -> ", a.dest, ": flow ", thisKalModel.flow[a].solutionValue, " spend ", thisKalModel.spend[a]);
}
