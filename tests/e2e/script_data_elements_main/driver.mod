// Hands one model's data to other instances through data elements; ends on a
// name that holds no element.
main {
  var src = new QorKalModelSource("knapsack.mod");
  var def = new QorKalModelDefinition(src);
  var first = new QorKalModel(def, new QorVorax());
  first.addDataSource(new QorKalDataSource("knapsack.dat"));
  first.generate();
  var data = first.dataElements;
  writeln("read: ", data.n, " ", data.cap, " ", data.label, " ", data.Items, " ", data.w);
  for (var name in data) write(name, " ");
  writeln();
  data.n = 2;
  data.cap = 7.5;
  data.label = "second";
  writeln("changed: ", data.n, " ", data.cap, " ", data.label);
  var v2 = new QorVorax();
  var second = new QorKalModel(def, v2);
  second.addDataSource(data);
  second.generate();
  if (v2.solve()) writeln(second.label, " ", second.n, " objective ", v2.getObjValue());
  var built = new QorKalDataElements();
  built.n = 1;
  built.cap = 100;
  built.label = "built";
  built.Items = first.Items;
  built.w = first.w;
  writeln("built: ", built.n, " ", built.cap, " ", built.label, " ", built.Items, " ", built.w);
  var v3 = new QorVorax();
  var third = new QorKalModel(def, v3);
  third.addDataSource(built);
  third.generate();
  if (v3.solve()) writeln(third.label, " ", third.n, " ", third.cap, " objective ", v3.getObjValue());
  built.n = 4;
  writeln("four: ", built.n);
  writeln(built.nothing);
}
