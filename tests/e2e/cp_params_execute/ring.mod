// Engine parameters set in a pre-processing block and read back there; the
// main block solves, and the post-processing block reads the parameters and
// the informations after the search.
using CP;
range Nodes = 1..5;
dvar int label[Nodes] in 1..5;
execute {
  cp.param.Workers = 1;
  cp.param.SearchType = "DepthFirst";
  cp.param.TimeLimit = 20;
  cp.param.LogVerbosity = "Quiet";
  cp.param.FailLimit = 100000;
  writeln("Workers ", cp.param.Workers, ", SearchType ", cp.param.SearchType, ", TimeLimit ",
          cp.param.TimeLimit, ", LogVerbosity ", cp.param.LogVerbosity, ", FailLimit ", cp.param.FailLimit);
  var changed = "";
  for (var p in cp.param) changed = changed + " " + p;
  writeln("changed:", changed);
}
maximize sum(i in Nodes) i * label[i];
subject to {
  allDifferent(label);
  forall(i in 1..4) abs(label[i] - label[i + 1]) >= 2;
}
execute {
  writeln("best ", cp.getObjValue(), ", first label ", label[1] >= 1 && label[1] <= 5 ? "in range" : "out of range");
  writeln("solutions found: ", cp.info.NumberOfSolutions > 0, ", SearchType still ", cp.param.SearchType);
}
main {
  thisKalModel.generate();
  if (cp.solve()) thisKalModel.postProcess();
}
