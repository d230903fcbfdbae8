// Shipping from plants to markets, data read from and results written to the database.
tuple Plant { string name; float capacity; }
tuple Route { string orig; string dest; float cost; }
{Plant} Plants = ...;
{Route} Routes = ...;
tuple Shipment { string orig; string dest; float amount; }
{Shipment} Result = ...;
{string} Markets = {r.dest | r in Routes};
float demand[Markets] = [25, 10.5];
dvar float+ ship[Routes];
minimize sum(r in Routes) r.cost * ship[r];
subject to {
  forall(p in Plants) out: sum(r in Routes: r.orig == p.name) ship[r] <= p.capacity;
  forall(m in Markets) meet: sum(r in Routes: r.dest == m) ship[r] >= demand[m];
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("cost = ", vorax.getObjValue());
  for (var r in thisKalModel.Routes)
    if (thisKalModel.ship[r].solutionValue > 0) thisKalModel.Result.add(r.orig, r.dest, thisKalModel.ship[r].solutionValue);
  thisKalModel.postProcess();
}
