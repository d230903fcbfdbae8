// Products made on shared machines for the best profit.
{string} Products = ...;
{string} Machines = ...;
float profit[Products] = ...;
float hours[Products][Machines] = ...;
float available[Machines] = ...;

dvar float+ make[Products];

maximize sum(p in Products) profit[p] * make[p];

subject to {
  forall(m in Machines)
    ctHours: sum(p in Products) hours[p][m] * make[p] <= available[m];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("profit = ", vorax.getObjValue());
    write(thisKalModel.printSolution());
  } else {
    writeln("no solution");
  }
}
