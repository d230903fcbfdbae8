// Blending: mix raw oils into a product that meets its quality window.
{string} Oils = ...;
float price[Oils] = ...;
float hardness[Oils] = ...;
float available[Oils] = ...;
float demand = ...;
float minHard = ...;
float maxHard = ...;

dvar float+ use[o in Oils] in 0..available[o];

minimize sum(o in Oils) price[o] * use[o];
subject to {
  volume: sum(o in Oils) use[o] == demand;
  hardLow: sum(o in Oils) hardness[o] * use[o] >= minHard * demand;
  hardHigh: sum(o in Oils) hardness[o] * use[o] <= maxHard * demand;
}

float share[o in Oils] = use[o] / demand;

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var o in thisKalModel.Oils)
      writeln(o, " use ", thisKalModel.use[o], " share ", thisKalModel.share[o]);
  }
}
