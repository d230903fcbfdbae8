// A run configuration made from a compiled model definition and data
// elements built by the script, and a label's bounds read back.
main {
  thisKalModel.generate();
  var def = new QorKalModelDefinition(new QorKalModelSource("knapsack.mod"));
  var data = new QorKalDataElements();
  data.n = 2;
  data.cap = 9;
  data.label = "configured";
  data.Items = thisKalModel.Items;
  data.w = thisKalModel.w;
  var run = new QorKalRunConfiguration(def, data);
  var m = run.kalModel;
  m.generate();
  if (run.vorax.solve()) writeln(m.label, " objective ", run.vorax.getObjValue());
  run.end();
  writeln("bounds: ", thisKalModel.limit.LB, " ", thisKalModel.limit.UB);
}
{string} Items = {"a", "b", "c"};
float w[Items] = [4, 3.5, 6];
dvar float+ z in 0..4;
maximize z;
subject to { limit: 1 <= z <= 3; }
