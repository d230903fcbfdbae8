// A parameter value outside the parameter's bounds.
using CP;
execute {
  cp.param.TimeLimit = 30;
  writeln("TimeLimit ", cp.param.TimeLimit);
  cp.param.TimeLimit = -4;
}
dvar int crates in 0..5;
subject to {
  crates >= 2;
}
