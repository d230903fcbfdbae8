// Conditionals that give tuples: decided in declarations (scalar and per
// array index) and per forall index inside constraints and sums.
tuple Arc { string orig; string dest; int cost; }
{Arc} Arcs = {<"a","b",3>, <"b","c",5>, <"c","a",2>};
int n = 3;
Arc ends[i in 1..2] = i == 1 ? first(Arcs) : last(Arcs);
Arc pick = n > 2 ? item(Arcs, 1) : last(Arcs);
dvar float+ use[Arcs];
minimize sum(a in Arcs) a.cost * use[a];
subject to {
  forall(k in 1..3) use[k == 2 ? last(Arcs) : first(Arcs)] >= k;
  sum(k in 1..2) (k == 1 ? first(Arcs).cost : next(Arcs, first(Arcs)).cost) * use[first(Arcs)] >= 1;
  forall(k in 1..2) use[k == 1 ? pick : ends[k]] >= 4 * k;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.ends, " ", thisKalModel.pick);
  if (vorax.solve()) writeln("cost ", vorax.getObjValue());
  vorax.exportModel("arcs.lp");
}
