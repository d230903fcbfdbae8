// Fixed-charge transportation over a sparse set of keyed routes; its optimum
// (cost = 280) is the one glpsol finds for transport_check.mathprog.
tuple Lane {
  key string src;
  key string dst;
  float unitCost;
  float limit;
}

{string} Plants = ...;
{string} Markets = ...;
{Lane} Lanes = ...;
float capacity[Plants] = ...;
float need[Markets] = ...;
float openCost = ...;

dvar float+ flow[Lanes];
dvar boolean open[Lanes];

dexpr float shipping = sum(l in Lanes) l.unitCost * flow[l];
dexpr float opening = sum(l in Lanes) openCost * open[l];

minimize shipping + opening;

subject to {
  forall(p in Plants)
    ctCapacity: sum(l in Lanes: l.src == p) flow[l] <= capacity[p];
  forall(m in Markets)
    ctNeed: sum(l in Lanes: l.dst == m) flow[l] >= need[m];
  forall(l in Lanes)
    flow[l] <= l.limit * open[l];
}

execute {
  for (var l in Lanes) {
    if (flow[l] > 0) writeln(l.src, " -> ", l.dst, ": ", flow[l]);
  }
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
  }
}
