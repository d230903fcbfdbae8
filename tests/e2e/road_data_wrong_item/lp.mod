// A bakery bakes bread and cake from flour and oven hours; maximise profit.
range Goods = 1..2;
string Names[Goods] = ["bread", "cake"];
float Profit[Goods] = ...;
float Flour[Goods] = ...;
float Oven[Goods] = ...;
float FlourStock = ...;
float OvenHours = ...;

dvar float+ Bake[Goods];

dexpr float Earned = sum(g in Goods) Profit[g] * Bake[g];

maximize Earned;

subject to {
  flour: sum(g in Goods) Flour[g] * Bake[g] <= FlourStock;
  oven:  sum(g in Goods) Oven[g] * Bake[g] <= OvenHours;
  forall(g in Goods)
    cap: Bake[g] <= 40;
}
