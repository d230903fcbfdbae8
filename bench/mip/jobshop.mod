// Job shop: every job visits every machine once in its own order; pairs of
// operations on one machine are kept apart by big-M disjunctions.
int NbJobs = ...;
int NbMachines = ...;
range Jobs = 1..NbJobs;
range Machines = 1..NbMachines;
range Steps = 1..NbMachines;
int mach[j in Jobs][k in Steps] = ((3 * j + (j mod 2 == 0 ? k : NbMachines - k)) mod NbMachines) + 1;
int dur[j in Jobs][m in Machines] = 1 + ((j * 7 + m * 11 + j * m) mod 9);
int M = sum(j in Jobs, m in Machines) dur[j][m];
dvar float+ start[Jobs][Machines];
dvar boolean before[Jobs][Jobs][Machines];
dvar float+ makespan;
minimize makespan;
subject to {
  forall(j in Jobs, k in 1..NbMachines - 1)
    order: start[j][mach[j][k + 1]] >= start[j][mach[j][k]] + dur[j][mach[j][k]];
  forall(j in Jobs)
    last: makespan >= start[j][mach[j][NbMachines]] + dur[j][mach[j][NbMachines]];
  forall(i in Jobs, j in Jobs, m in Machines : i < j) {
    first: start[i][m] + dur[i][m] <= start[j][m] + M * (1 - before[i][j][m]);
    second: start[j][m] + dur[j][m] <= start[i][m] + M * before[i][j][m];
  }
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}
