// Multi-period production with inventory: meet each period's demand from
// production and stock, at the least production and holding cost.
{string} Products = ...;
int NbPeriods = ...;
range Periods = 1..NbPeriods;
float demand[Products][Periods] = ...;
float prodCost[Products] = ...;
float holdCost[Products] = ...;
float capacity[Periods] = ...;
float hours[Products] = ...;
float initialStock[Products] = ...;

dvar float+ make[Products][Periods];
dvar float+ stock[Products][0..NbPeriods];

minimize sum(p in Products, t in Periods) (prodCost[p] * make[p][t] + holdCost[p] * stock[p][t]);
subject to {
  forall(p in Products)
    start: stock[p][0] == initialStock[p];
  forall(p in Products, t in Periods)
    balance: stock[p][t-1] + make[p][t] == demand[p][t] + stock[p][t];
  forall(t in Periods)
    time: sum(p in Products) hours[p] * make[p][t] <= capacity[t];
}

float usedHours[t in Periods] = sum(p in Products) hours[p] * make[p][t];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var t in thisKalModel.Periods) {
      write("period ", t, " hours ", thisKalModel.usedHours[t]);
      for (var p in thisKalModel.Products)
        write(" ", p, " make ", thisKalModel.make[p][t], " stock ", thisKalModel.stock[p][t]);
      writeln();
    }
  }
}
