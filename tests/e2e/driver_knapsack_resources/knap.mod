// A knapsack with several resources: pick projects within budget, staff and
// floor space, at most two of the risky ones.
int NbProjects = ...;
range Projects = 1..NbProjects;
{string} Resources = ...;
int value[Projects] = ...;
int use[Resources][Projects] = ...;
int limit[Resources] = ...;
int risky[Projects] = ...;

dvar boolean pick[Projects];

maximize sum(p in Projects) value[p] * pick[p];
subject to {
  forall(r in Resources)
    res: sum(p in Projects) use[r][p] * pick[p] <= limit[r];
  risk: sum(p in Projects : risky[p] == 1) pick[p] <= 2;
}

int used[r in Resources] = sum(p in Projects) use[r][p] * pick[p];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("value = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var p in thisKalModel.Projects)
      if (thisKalModel.pick[p] > 0.5) writeln("pick ", p);
    for (var r in thisKalModel.Resources)
      writeln(r, " ", thisKalModel.used[r], " of ", thisKalModel.limit[r]);
  }
}
