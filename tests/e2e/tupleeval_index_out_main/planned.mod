// A constraint over a second set of routes, one of which has no variable.
tuple Route {
  key string orig;
  key string dest;
  float cost;
}
{Route} Routes = {<"North", "A", 2.0>, <"South", "B", 1.5>};
{Route} Planned = {<"North", "A", 2.0>, <"East", "C", 9.0>};
dvar float+ ship[Routes];
minimize sum(r in Routes) r.cost * ship[r];
subject to {
  forall(p in Planned)
    ship[p] >= 1;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("cost = ", vorax.getObjValue());
}
