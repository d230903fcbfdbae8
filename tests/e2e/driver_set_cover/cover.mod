// Set covering: the cheapest set of fire stations that covers every district.
int NbStations = ...;
range Stations = 1..NbStations;
{string} Districts = ...;
float cost[Stations] = ...;
int reaches[Stations][Districts] = ...;

dvar boolean build[Stations];

minimize sum(s in Stations) cost[s] * build[s];
subject to {
  forall(d in Districts)
    covered: sum(s in Stations : reaches[s][d] == 1) build[s] >= 1;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var s in thisKalModel.Stations)
      if (thisKalModel.build[s] > 0.5) writeln("build ", s);
  }
}
