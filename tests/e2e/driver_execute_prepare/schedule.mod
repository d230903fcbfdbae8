// Machine loading: an execute block derives each job's processing time and
// the machine capacities from raw data before the model uses them.
int NbJobs = ...;
int NbMachines = ...;
range Jobs = 1..NbJobs;
range Machines = 1..NbMachines;
int units[Jobs] = ...;
float rate[Machines] = ...;
float shiftHours = ...;
float penalty[Jobs] = ...;

float time[Jobs][Machines];
float capacity[Machines];
execute prepare {
  for (var j in Jobs)
    for (var m in Machines)
      time[j][m] = units[j] / rate[m];
  for (var m in Machines)
    capacity[m] = shiftHours * (m == 1 ? 2 : 1);
  writeln("prepared ", NbJobs, " jobs on ", NbMachines, " machines");
}

dvar boolean x[Jobs][Machines];
dvar boolean late[Jobs];

minimize sum(j in Jobs, m in Machines) time[j][m] * x[j][m] + sum(j in Jobs) penalty[j] * late[j];
subject to {
  forall(j in Jobs)
    placed: sum(m in Machines) x[j][m] + late[j] == 1;
  forall(m in Machines)
    hours: sum(j in Jobs) time[j][m] * x[j][m] <= capacity[m];
}

float load[m in Machines] = sum(j in Jobs) time[j][m] * x[j][m];

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var m in thisKalModel.Machines)
      writeln("machine ", m, " load ", thisKalModel.load[m], " of ", thisKalModel.capacity[m]);
    for (var j in thisKalModel.Jobs)
      if (thisKalModel.late[j] > 0.5) writeln("job ", j, " is late");
  }
}
