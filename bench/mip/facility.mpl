/* Capacitated facility location. */
param NbSites;
param NbCustomers;
set Sites := 1..NbSites;
set Customers := 1..NbCustomers;
param fixed{s in Sites} := 300 + ((s * 37) mod 200);
param capacity{s in Sites} := 80 + ((s * 29) mod 70);
param demand{c in Customers} := 5 + ((c * 13) mod 20);
param shipCost{s in Sites, c in Customers} := 1 + ((s * 31 + c * 17 + s * c) mod 40);
var open{Sites} binary;
var ship{Sites, Customers} >= 0;
minimize obj: sum{s in Sites} fixed[s] * open[s] + sum{s in Sites, c in Customers} shipCost[s, c] * ship[s, c];
s.t. serve{c in Customers}: sum{s in Sites} ship[s, c] = demand[c];
s.t. cap{s in Sites}: sum{c in Customers} ship[s, c] <= capacity[s] * open[s];
s.t. link{s in Sites, c in Customers}: ship[s, c] <= demand[c] * open[s];
solve;
printf "optimum %.10g\n", obj;
end;
