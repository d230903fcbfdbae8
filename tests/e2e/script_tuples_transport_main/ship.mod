// Shipments over a sparse set of routes, reported by script after the solve.
tuple Route { key string orig; key string dest; float cost; float capacity; }
{Route} Routes = ...;
float supply = ...;
dvar float+ ship[Routes];
minimize sum(r in Routes) r.cost * ship[r];
subject to {
  sum(r in Routes) ship[r] >= supply;
  forall(r in Routes) ship[r] <= r.capacity;
}
execute {
  for (var r in Routes) {
    if (ship[r] > 0) writeln(r.orig, " -> ", r.dest, ": ", ship[r]);
  }
  var cheapest = Routes.get("South", "B");
  writeln("cheapest carries ", ship[cheapest], " of ", cheapest.capacity);
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
  }
}
