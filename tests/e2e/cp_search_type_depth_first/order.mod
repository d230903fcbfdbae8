// The search type set from the main block reaches the engine: with
// DepthFirst the solutions of a small model come in the depth-first order,
// the same on every run; the restart search finds the same set.
using CP;
range Items = 1..3;
dvar int slot[Items] in 1..3;
subject to {
  allDifferent(slot);
  slot[1] != 2;
}
main {
  cp.param.Workers = 1;
  cp.param.LogVerbosity = "Quiet";
  cp.param.SearchType = "DepthFirst";
  thisKalModel.generate();
  writeln("SearchType ", cp.param.SearchType);
  cp.startNewSearch();
  while (cp.next()) writeln(thisKalModel.slot);
  cp.endSearch();
  cp.param.SearchType = "Restart";
  var found = new Array();
  cp.startNewSearch();
  while (cp.next()) found[found.length] = "" + thisKalModel.slot;
  cp.endSearch();
  found.sort();
  writeln("SearchType ", cp.param.SearchType, ": ", found.length, " solutions");
  for (var i = 0; i < found.length; i++) writeln(found[i]);
}
