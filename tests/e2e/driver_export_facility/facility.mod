// Facility location without a main block: generated and exported as an LP file.
// Capacitated facility location: open warehouses at a fixed cost and serve
// every customer's demand from open ones at the least total cost.
int NbSites = ...;
int NbCustomers = ...;
range Sites = 1..NbSites;
range Customers = 1..NbCustomers;
float fixedCost[Sites] = ...;
float capacity[Sites] = ...;
float demand[Customers] = ...;
float shipCost[Sites][Customers] = ...;

dvar boolean open[Sites];
dvar float+ ship[Sites][Customers];

minimize sum(s in Sites) fixedCost[s] * open[s]
       + sum(s in Sites, c in Customers) shipCost[s][c] * ship[s][c];
subject to {
  forall(c in Customers)
    serve: sum(s in Sites) ship[s][c] == demand[c];
  forall(s in Sites)
    cap: sum(c in Customers) ship[s][c] <= capacity[s] * open[s];
  forall(s in Sites, c in Customers)
    link: ship[s][c] <= demand[c] * open[s];
}

