// Shipping from plants to markets; data and results go through CSV files.
tuple Route { string orig; string dest; float cost; }
{string} Plants = ...;
{string} Markets = ...;
float supply[Plants] = ...;
float demand[Markets] = ...;
{Route} Routes = ...;
int blocked[1..2][1..3] = ...;

dvar float+ ship[Routes];
minimize sum(r in Routes) r.cost * ship[r];
subject to {
  forall(p in Plants) out: sum(r in Routes: r.orig == p) ship[r] <= supply[p];
  forall(m in Markets) meet: sum(r in Routes: r.dest == m) ship[r] >= demand[m];
}

float shipped[r in Routes] = ship[r];
float totalCost = sum(r in Routes) r.cost * ship[r];
execute { writeln(Plants, " ", Markets, " ", Routes.size, " ", blocked); }
main {
  thisKalModel.generate();
  vorax.solve();
  thisKalModel.postProcess();
  writeln("cost = ", vorax.getObjValue());
}
