// Staff the cheapest set of shifts that covers every hour's demand; solved
// from the main block, which prints the optimum and the shifts taken.
using CP;
range Hours = 1..6;
int demand[Hours] = [2, 3, 3, 4, 2, 1];
range Shifts = 1..4;
int start[Shifts] = [1, 2, 3, 4];
int cost[Shifts] = [5, 6, 4, 3];
int span = 3;
dvar int staff[Shifts] in 0..4;
minimize sum(s in Shifts) cost[s] * staff[s];
subject to {
  forall(h in Hours)
    sum(s in Shifts: start[s] <= h && h < start[s] + span) staff[s] >= demand[h];
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (cp.solve()) {
    writeln("cost = ", cp.getObjValue());
    writeln("staff = ", thisKalModel.staff);
    for (var s in thisKalModel.Shifts)
      if (thisKalModel.staff[s] > 0) writeln("shift ", s, ": ", thisKalModel.staff[s]);
  } else {
    writeln("no plan");
  }
}
