// A small ruler solved twice on four workers stepped in rounds: both logs,
// the optimum and its marks are the same every time.
using CP;
int m = 6;
dvar int mark[1..m] in 0..30;
minimize mark[m];
subject to {
  mark[1] == 0;
  forall(i in 1..m - 1) mark[i] < mark[i + 1];
  forall(i in 1..m, j in i + 1..m, k in 1..m, l in k + 1..m: i < k || (i == k && j < l))
    mark[j] - mark[i] != mark[l] - mark[k];
}
main {
  cp.param.Workers = 4;
  cp.param.ParallelMode = 0;
  cp.param.TimeDisplay = "NoTime";
  cp.param.MemoryDisplay = "Off";
  cp.param.LogPeriod = 2000;
  thisKalModel.generate();
  for (var run = 1; run <= 2; run++) {
    if (cp.solve()) writeln("run ", run, ": best ", cp.getObjValue(), " marks ", thisKalModel.mark);
    writeln("status ", cp.status, ", branches ", cp.info.NumberOfBranches, ", fails ", cp.info.NumberOfFails);
  }
}
