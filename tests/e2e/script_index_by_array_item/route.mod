// An array indexed by an item of another array, where the other array is an
// array of tuples written in the model and built on first use.
tuple arc { int a; int b; }
{arc} arcs = {<1,2>, <2,3>, <3,1>};
arc route[1..3] = [<2,3>, <3,1>, <1,2>];
int cost[arcs] = [5, 7, 9];
int legCost[i in 1..3] = cost[route[i]];
int order[1..3] = [3, 1, 2];
int weight[1..3] = [10, 20, 30];
dvar int x[1..3] in 0..4;
maximize sum(i in 1..3) weight[order[i]] * x[i];
subject to {
  sum(i in 1..3) cost[route[i]] * x[i] <= 40;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.legCost);
  writeln(thisKalModel.cost[thisKalModel.route[1]]);
  if (vorax.solve()) {
    writeln(vorax.getObjValue());
    writeln(thisKalModel.x);
  }
}
