// Duals and slacks of labelled constraints, read by name from the script:
// items of a forall label, a single label and an item of a declared array.
{string} Plants = ...;
range Days = 1..2;
float capacity[Plants] = ...;
float margin[Plants] = ...;

dvar float+ make[Plants];
dvar float+ store[Days];
constraint keep[Days];

maximize sum(p in Plants) margin[p] * make[p] - sum(d in Days) store[d];

subject to {
  forall(p in Plants)
    ctSupply: make[p] <= capacity[p];
  total: sum(p in Plants) make[p] <= 14;
  forall(d in Days)
    keep[d] = store[d] >= d;
}

execute {
  for (var p in Plants)
    writeln(p, ": dual ", ctSupply[p].dual, " slack ", ctSupply[p].slack);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective ", vorax.getObjValue());
    writeln("total: dual ", thisKalModel.total.dual, " slack ", thisKalModel.total.slack);
    writeln("keep[2]: dual ", thisKalModel.keep[2].dual, " slack ", thisKalModel.keep[2].slack);
    thisKalModel.postProcess();
  }
}
