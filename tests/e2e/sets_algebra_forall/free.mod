// Set algebra on sets that change with the index: the free slots of a day are
// the slots less that day's busy ones.
range Days = 1..4;
{int} Slots = {1, 2, 3, 4};
{int} Busy[Days] = ...;
{string} Rooms = {"north", "south"};
{string} Closed[Days] = ...;

dvar boolean use[Days][Slots];
dvar boolean open[Days][Rooms];

maximize sum(d in Days, s in Slots diff Busy[d]) use[d][s]
       + sum(d in Days, r in Rooms diff Closed[d]) open[d][r];

subject to {
  forall(d in Days, s in Busy[d])
    use[d][s] == 0;
  forall(d in Days, r in Closed[d])
    open[d][r] == 0;
  forall(s in Slots)
    sum(d in Days) use[d][s] <= 2;
  forall(d in Days)
    sum(s in Slots diff Busy[d]) use[d][s] <= 2;
}

execute {
  for (var d in Days) {
    write("day ", d, ":");
    for (var s in Slots) if (use[d][s] > 0.5) write(" ", s);
    for (var r in Rooms) if (open[d][r] > 0.5) write(" ", r);
    writeln();
  }
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
