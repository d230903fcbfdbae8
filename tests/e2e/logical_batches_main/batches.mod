// A workshop meets demand by making parts or buying them. Making a part is
// cheaper, but a run must either not start or produce a full batch; the
// amounts have no upper bound of their own.
{string} Parts = {"bolts", "nuts", "washers"};
float Demand[Parts] = [12, 8, 45];
float MakeCost[Parts] = [4, 3, 1];
float BuyCost[Parts] = [5, 4, 2];
float MinBatch = 20;

dvar float+ make[Parts];
dvar float+ buy[Parts];

minimize sum(p in Parts) (MakeCost[p] * make[p] + BuyCost[p] * buy[p]);

subject to {
  forall(p in Parts)
    meet: make[p] + buy[p] >= Demand[p];
  forall(p in Parts)
    batch: make[p] <= 0 || make[p] >= MinBatch;
  // the press makes washers only while bolts are made too
  press: (make["washers"] >= MinBatch) => (make["bolts"] >= MinBatch);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var p in thisKalModel.Parts)
      writeln(p, ": make ", thisKalModel.make[p], ", buy ", thisKalModel.buy[p]);
  } else {
    writeln("no plan");
  }
}
