// Workers that take and share solutions as they come reach the same optimum
// as one worker, and their marks read back make a ruler.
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
  cp.param.LogVerbosity = "Quiet";
  var seq = 0;
  cp.param.Workers = 1;
  thisKalModel.generate();
  if (cp.solve()) seq = cp.getObjValue();
  writeln("one worker: ", seq, ", status ", cp.status);
  cp.param.Workers = 4;
  cp.param.ParallelMode = 1;
  for (var run = 1; run <= 3; run++) {
    if (cp.solve()) writeln("four workers: ", cp.getObjValue(), ", status ", cp.status, ", same: ", cp.getObjValue() == seq);
    var l = thisKalModel.mark;
    var distinct = true;
    for (var i = 1; i <= 6; i++)
      for (var j = i + 1; j <= 6; j++)
        for (var k = 1; k <= 6; k++)
          for (var n = k + 1; n <= 6; n++)
            if ((i < k || (i == k && j < n)) && l[j] - l[i] == l[n] - l[k]) distinct = false;
    writeln("marks ", l[6] == cp.getObjValue() ? "end at the optimum" : "wrong", ", differences distinct: ", distinct);
  }
}
