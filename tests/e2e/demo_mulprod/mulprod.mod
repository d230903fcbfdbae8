// Multi-product planning: a workshop makes brackets, hinges and clamps from
// steel and machine hours. Anything it cannot make in time is bought from a
// supplier at a higher price. Find the cheapest plan that meets demand.

{string} Products = ...;
{string} Resources = ...;

float Use[Products][Resources] = ...;   // resource units per product unit
float Available[Resources] = ...;
float Demand[Products] = ...;
float MakeCost[Products] = ...;
float BuyCost[Products] = ...;

dvar float+ Make[Products];
dvar float+ Buy[Products];

minimize
  sum(p in Products) (MakeCost[p] * Make[p] + BuyCost[p] * Buy[p]);

subject to {
  forall(r in Resources)
    limit: sum(p in Products) Use[p][r] * Make[p] <= Available[r];
  forall(p in Products)
    meet: Make[p] + Buy[p] >= Demand[p];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("Total cost: ", vorax.getObjValue());
    write(thisKalModel.printSolution());
  } else {
    writeln("No solution");
  }
}
