// Solve, then solve again with a fresh model instance on other data.
int capacity = ...;
{string} Products = {"gas", "chloride"};
float profit[Products] = [40, 50];
float usage[Products] = [1, 2];

dvar float+ make[Products] in 0..40;

maximize sum(p in Products) profit[p] * make[p];
subject to {
  limit: sum(p in Products) usage[p] * make[p] <= capacity;
}

main {
  var source = new QorKalModelSource("twice.mod");
  var definition = new QorKalModelDefinition(source);
  var files = new Array("small.dat", "large.dat");
  for (var round = 0; round < 2; round++) {
    var kal = new QorKalModel(definition, vorax);
    kal.addDataSource(new QorKalDataSource(files[round]));
    kal.generate();
    if (vorax.solve()) {
      writeln("capacity ", kal.capacity, " profit ", vorax.getObjValue());
      for (var p in kal.Products) writeln("  ", p, " ", kal.make[p]);
    }
    kal.end();
  }
}
