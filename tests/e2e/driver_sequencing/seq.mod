// Single machine sequencing with big-M disjunctions: least total tardiness.
int NbJobs = ...;
range Jobs = 1..NbJobs;
int dur[Jobs] = ...;
int due[Jobs] = ...;
int M = sum(j in Jobs) dur[j];
dvar int start[Jobs] in 0..M;
dvar boolean before[Jobs][Jobs];
dvar int+ tard[Jobs];
minimize sum(j in Jobs) tard[j];
subject to {
  forall(i in Jobs, j in Jobs : i < j) {
    first: start[i] + dur[i] <= start[j] + M * (1 - before[i][j]);
    second: start[j] + dur[j] <= start[i] + M * before[i][j];
  }
  forall(j in Jobs) late: tard[j] >= start[j] + dur[j] - due[j];
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("tardiness ", vorax.getObjValue());
    var total = 0;
    for (var j in thisKalModel.Jobs) total += thisKalModel.dur[j];
    writeln("makespan ", total);
  }
}
