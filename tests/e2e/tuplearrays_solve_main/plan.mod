// Products described by an array of tuples and their allowed batch pairs by
// arrays of tuple sets, both read from data; the best mix is solved in main.
tuple Product { string name; float profit; int limit; }
tuple Batch { int size; int count; }
range Lines = 1..3;
Product products[Lines] = ...;
{Batch} batches[Lines] = ...;
Product spare[i in Lines] = <products[i].name, products[i].profit / 2, products[i].limit - i>;
int bigLines = sum(l in Lines: products[l].name != "nut") 1;

dvar float+ make[Lines];

maximize sum(l in Lines) products[l].profit * make[l];
subject to {
  forall(l in Lines) ctLimit: make[l] <= products[l].limit;
  forall(l in Lines, b in batches[l]) make[l] <= b.size * b.count;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("profit = ", vorax.getObjValue());
    for (var l in thisKalModel.Lines)
      writeln(thisKalModel.products[l].name, " ", thisKalModel.make[l].solutionValue);
  }
  writeln(thisKalModel.products);
  writeln(thisKalModel.batches);
  writeln(thisKalModel.spare);
  writeln(thisKalModel.batches[3], " ", thisKalModel.bigLines);
}
