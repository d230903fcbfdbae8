// A small ruler solved twice on four workers stepped in rounds: the optimum,
// its marks and the search figures are the same both times. The log lines
// of the search itself follow the search's strategies and are masked.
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
  var branches = -1, fails = -1, marks = "";
  for (var run = 1; run <= 2; run++) {
    if (cp.solve()) writeln("run ", run, ": best ", cp.getObjValue(), ", status ", cp.status);
    if (run == 1) {
      branches = cp.info.NumberOfBranches;
      fails = cp.info.NumberOfFails;
      marks = "" + thisKalModel.mark;
    } else {
      writeln("same figures and marks as run 1: ", cp.info.NumberOfBranches == branches && cp.info.NumberOfFails == fails,
              " ", marks == "" + thisKalModel.mark);
    }
  }
}
