// Capacitated facility location: open sites at a fixed cost, serve every
// customer from open sites at the least total cost.
int NbSites = ...;
int NbCustomers = ...;
range Sites = 1..NbSites;
range Customers = 1..NbCustomers;
int fixed[s in Sites] = 300 + ((s * 37) mod 200);
int capacity[s in Sites] = 80 + ((s * 29) mod 70);
int demand[c in Customers] = 5 + ((c * 13) mod 20);
int shipCost[s in Sites][c in Customers] = 1 + ((s * 31 + c * 17 + s * c) mod 40);
dvar boolean open[Sites];
dvar float+ ship[Sites][Customers];
minimize sum(s in Sites) fixed[s] * open[s] + sum(s in Sites, c in Customers) shipCost[s][c] * ship[s][c];
subject to {
  forall(c in Customers) serve: sum(s in Sites) ship[s][c] == demand[c];
  forall(s in Sites) cap: sum(c in Customers) ship[s][c] <= capacity[s] * open[s];
  forall(s in Sites, c in Customers) link: ship[s][c] <= demand[c] * open[s];
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}
