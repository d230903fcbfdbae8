// Engine parameters set from the main block before the model is generated,
// read back after the solve.
using CP;
range Nodes = 1..5;
dvar int label[Nodes] in 1..5;
maximize sum(i in Nodes) i * label[i];
subject to {
  allDifferent(label);
  forall(i in 1..4) abs(label[i] - label[i + 1]) >= 2;
}
main {
  cp.param.Workers = 1;
  cp.param.SearchType = "DepthFirst";
  cp.param.LogVerbosity = "Quiet";
  cp.param.TimeLimit = 20;
  cp.param.FailLimit = 5000;
  thisKalModel.generate();
  if (cp.solve()) {
    writeln("best ", cp.getObjValue(), ", status ", cp.status);
    var l = thisKalModel.label;
    var ok = true;
    for (var i = 1; i <= 4; i++) if (Math.abs(l[i] - l[i + 1]) < 2) ok = false;
    writeln("labels apart: ", ok);
  }
  writeln("Workers ", cp.param.Workers, ", SearchType ", cp.param.SearchType, ", TimeLimit ", cp.param.TimeLimit,
          ", LogVerbosity ", cp.param.LogVerbosity, ", FailLimit ", cp.param.FailLimit);
  writeln("fails within the limit: ", cp.info.NumberOfFails <= 5000);
}
