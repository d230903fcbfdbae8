// Staff rostering: cover each day's shifts with qualified nurses, never two
// shifts a day, no night shift followed by an early one, fair workloads.
{string} Nurses = ...;
{string} Shifts = ...;
int NbDays = ...;
range Days = 1..NbDays;
int need[Days][Shifts] = ...;
int qualified[Nurses][Shifts] = ...;
int maxShifts[Nurses] = ...;
float wage[Nurses] = ...;

dvar boolean work[Nurses][Days][Shifts];

minimize sum(n in Nurses, d in Days, s in Shifts) wage[n] * work[n][d][s];
subject to {
  forall(d in Days, s in Shifts)
    cover: sum(n in Nurses : qualified[n][s] == 1) work[n][d][s] >= need[d][s];
  forall(n in Nurses, s in Shifts : qualified[n][s] == 0)
    notQualified: sum(d in Days) work[n][d][s] == 0;
  forall(n in Nurses, d in Days)
    oneShift: sum(s in Shifts) work[n][d][s] <= 1;
  forall(n in Nurses, d in Days : d < NbDays)
    rest: work[n][d]["night"] + work[n][d+1]["early"] <= 1;
  forall(n in Nurses)
    load: sum(d in Days, s in Shifts) work[n][d][s] <= maxShifts[n];
}

int shiftsOf[n in Nurses] = sum(d in Days, s in Shifts) work[n][d][s];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var n in thisKalModel.Nurses)
      writeln(n, " works ", thisKalModel.shiftsOf[n], " shifts");
  }
}
