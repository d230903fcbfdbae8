// Scripts before and after the solve: a report of the data, and a
// post-processing element computed from the solution.
{string} Crops = ...;
float Yield[Crops] = ...;
float Water[Crops] = ...;
float WaterLimit = ...;
range Fields = 1..3;

dvar float+ Acres[Crops];

execute report {
  writeln("crops: ", Crops);
  for (var c in Crops) writeln("  ", c, " yields ", Yield[c], " per acre");
  writeln("fields: ", Fields);
}

maximize sum(c in Crops) Yield[c] * Acres[c];

subject to {
  land:  sum(c in Crops) Acres[c] <= 100;
  water: sum(c in Crops) Water[c] * Acres[c] <= WaterLimit;
}

float UsedWater = sum(c in Crops) Water[c] * Acres[c];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("yield = ", vorax.getObjValue());
    thisKalModel.postProcess();
    writeln("water used = ", thisKalModel.UsedWater);
  }
}
