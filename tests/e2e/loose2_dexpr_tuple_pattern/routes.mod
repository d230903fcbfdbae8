// Decision expressions indexed by a tuple pattern over routes.
{string} Origins = {"p", "q"};
{string} Dests = {"u", "v"};
tuple Route { string o; string d; }
{Route} Routes = {<"p", "u">, <"p", "v">, <"q", "u">, <"q", "v">};
float unit[Routes] = [2, 5, 4, 1];
float supply[Origins] = [8, 5];
float demand[Dests] = [4, 7];
dvar float+ ship[Routes];
dexpr float cost[<o, d> in Routes] = unit[<o, d>] * ship[<o, d>];
dexpr float sent[o in Origins] = sum(<a, b> in Routes : a == o) ship[<a, b>];
minimize sum(r in Routes) cost[r];
subject to {
  forall(o in Origins) sent[o] <= supply[o];
  forall(d in Dests) sum(<a, b> in Routes : b == d) ship[<a, b>] >= demand[d];
  forall(<o, d> in Routes : o == "p") cost[<o, d>] <= 10;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var r in thisKalModel.Routes) writeln(r.o, "-", r.d, ": ship ", thisKalModel.ship[r].solutionValue, " cost ", thisKalModel.cost[r]);
}
