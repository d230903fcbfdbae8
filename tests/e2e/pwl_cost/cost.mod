// Production with volume discounts: each unit bought gets cheaper past each
// breakpoint, and the plant pays a piecewise overtime rate per product.
{string} Products = ...;
int n = ...;
float slope[1..n] = ...;
float bp[1..n] = ...;
float last = ...;
float price[Products] = ...;
float demand[Products] = ...;
float overtime[Products][1..2] = ...;

dvar float make[Products] in 0..100;
dvar float total in 0..300;

dexpr float buyCost = piecewise(i in 1..n){ slope[i] -> bp[i]; last } total;
dexpr float labour[p in Products] = piecewise{ overtime[p][1] -> 40; overtime[p][2] } make[p];

maximize sum(p in Products) price[p] * make[p] - buyCost - sum(p in Products) labour[p];

subject to {
  total == sum(p in Products) make[p];
  forall(p in Products)
    meet: make[p] <= demand[p];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("profit = ", vorax.getObjValue());
    writeln("bought = ", thisKalModel.total.solutionValue, " at ", thisKalModel.buyCost);
    for (var p in thisKalModel.Products)
      writeln(p, ": ", thisKalModel.make[p].solutionValue, " labour ", thisKalModel.labour[p]);
  } else {
    writeln("No solution");
  }
}
