// A knapsack read from data: the most value that fits the capacity, with
// at most one item of each kind among the heavy ones.
using CP;
int nbItems = ...;
range Items = 1..nbItems;
int weight[Items] = ...;
int value[Items] = ...;
int capacity = ...;
{int} heavy = {i | i in Items: weight[i] >= 8};
dvar int take[Items] in 0..1;
dexpr int carried = sum(i in Items) weight[i] * take[i];
maximize sum(i in Items) value[i] * take[i];
subject to {
  fits: carried <= capacity;
  sum(i in heavy) take[i] <= 1;
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("value ", cp.getObjValue(), " weight ", m.carried, " of ", m.capacity);
    writeln("take = ", m.take);
    write(m.printSolution());
  }
}
