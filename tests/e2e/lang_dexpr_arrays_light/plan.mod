// Arrays of decision expressions over large and several index sets, read by
// constant and by generated indices, in constraints, the objective, scripts
// and post-processing.
range Big = 1..200000;
{string} Plants = {"north", "south"};
range Weeks = 1..3;
float price[Plants][Weeks] = [[4, 5, 6], [3, 7, 2]];
dvar float+ x[Big];
dvar float+ y[Plants][Weeks];
dexpr float c[i in Big] = 2 * x[i] + 1;
dexpr float cost[p in Plants][w in Weeks] = price[p][w] * y[p][w];
dexpr int twice[w in Weeks] = 2 * w;
dexpr float made[p in Plants] = sum(w in Weeks) y[p][w];
minimize sum(p in Plants, w in Weeks) cost[p][w] + sum(i in 1..4) c[i];
subject to {
  c[5] >= 3;
  forall(w in Weeks) sum(p in Plants) y[p][w] >= twice[w];
  made["north"] >= 4;
  forall(p in Plants, w in Weeks : w > 1) cost[p][w] <= 20;
}
float northCost = sum(w in Weeks) cost["north"][w];
execute { writeln("post ", c[5], " ", cost["south"], " ", northCost); }
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective ", vorax.getObjValue());
    writeln(thisKalModel.c[5], " ", thisKalModel.c[200000], " ", thisKalModel.made, " ", thisKalModel.twice);
    writeln(thisKalModel.cost);
    thisKalModel.postProcess();
  }
}
