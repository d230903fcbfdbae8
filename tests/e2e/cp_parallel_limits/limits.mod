// Fail and time limits stop every worker of a parallel search, and a
// satisfaction problem stops at the first solution the master takes.
using CP;
int m = 10;
dvar int mark[1..m] in 0..80;
minimize mark[m];
subject to {
  mark[1] == 0;
  forall(i in 1..m - 1) mark[i] < mark[i + 1];
  forall(i in 1..m, j in i + 1..m, k in 1..m, l in k + 1..m: i < k || (i == k && j < l))
    mark[j] - mark[i] != mark[l] - mark[k];
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 4;
  thisKalModel.generate();
  cp.param.FailLimit = 3000;
  var found = cp.solve();
  writeln("fail limit: found ", found, ", status ", cp.status,
          ", at the limit ", cp.info.NumberOfFails >= 3000);
  cp.param.FailLimit = 9007199254740991;
  cp.param.ParallelMode = 1;
  cp.param.TimeLimit = 0.5;
  found = cp.solve();
  writeln("time limit: found ", found, ", ended in time ", cp.info.SolveTime < 5);
}
