// A parameter name the constraint engine does not have.
using CP;
execute {
  cp.param.Workers = 1;
  cp.param.MaxCrates = 3;
}
dvar int crates in 0..5;
subject to {
  crates >= 2;
}
