// Ship goods from plants to shops at least cost; each open route costs a fixed fee.
{string} Plants = ...;
{string} Shops = ...;
float Supply[Plants] = ...;
float Demand[Shops] = ...;
float Cost[Plants][Shops] = ...;
float Fee = ...;

dvar float+ Ship[Plants][Shops];
dvar boolean Open[Plants][Shops];

minimize
  sum(p in Plants, s in Shops) (Cost[p][s] * Ship[p][s] + Fee * Open[p][s]);

subject to {
  forall(p in Plants)
    supply: sum(s in Shops) Ship[p][s] <= Supply[p];
  forall(s in Shops)
    demand: sum(p in Plants) Ship[p][s] >= Demand[s];
  forall(p in Plants, s in Shops : Cost[p][s] > 0)
    route: Ship[p][s] <= Demand[s] * Open[p][s];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    write(thisKalModel.printSolution());
  }
}
