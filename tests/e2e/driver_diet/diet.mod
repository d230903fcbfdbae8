// Diet: the cheapest mix of foods that meets every nutrient's bounds.
{string} Foods = ...;
{string} Nutrients = ...;
float cost[Foods] = ...;
float amount[Nutrients][Foods] = ...;
float minIntake[Nutrients] = ...;
float maxIntake[Nutrients] = ...;
float maxServings = ...;

dvar float+ buy[Foods] in 0..maxServings;

minimize sum(f in Foods) cost[f] * buy[f];
subject to {
  forall(n in Nutrients)
    intake: minIntake[n] <= sum(f in Foods) amount[n][f] * buy[f] <= maxIntake[n];
}
float spent[f in Foods] = cost[f] * buy[f];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var f in thisKalModel.Foods)
      if (thisKalModel.buy[f] > 1e-6) writeln(f, " ", thisKalModel.buy[f], " spent ", thisKalModel.spent[f]);
  }
}
