// A symbolic value name that no parameter has.
using CP;
execute {
  cp.param.SearchType = "DepthFirst";
  writeln(cp.param.SearchType);
  cp.param.SearchType = "Sideways";
}
dvar int crates in 0..5;
subject to {
  crates >= 2;
}
