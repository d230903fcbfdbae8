// Assignment: each worker takes exactly one job, each job one worker.
{string} Workers = ...;
{string} Jobs = ...;
int cost[Workers][Jobs] = ...;

dvar boolean x[Workers][Jobs];

minimize sum(w in Workers, j in Jobs) cost[w][j] * x[w][j];
subject to {
  forall(w in Workers) oneJob: sum(j in Jobs) x[w][j] == 1;
  forall(j in Jobs) oneWorker: sum(w in Workers) x[w][j] == 1;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var w in thisKalModel.Workers)
      for (var j in thisKalModel.Jobs)
        if (thisKalModel.x[w][j] > 0.5) writeln(w, " -> ", j);
  }
}
