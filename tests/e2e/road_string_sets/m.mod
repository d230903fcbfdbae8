{string} Products = ...;
{string} Resources = ...;
float Cost[Products] = ...;
float Demand[Products] = ...;
float Use[Products][Resources] = ...;
float Capacity[Resources] = ...;

dvar float+ Make[Products];

minimize sum(p in Products) Cost[p] * Make[p];

subject to {
  forall(p in Products)
    Make[p] >= Demand[p];
  forall(r in Resources)
    sum(p in Products) Use[p][r] * Make[p] <= Capacity[r];
  Make["gears"] <= 50;
}
