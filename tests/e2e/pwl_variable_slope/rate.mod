// The rate past the breakpoint is a decision variable: the pieces of a
// piecewise-linear function must be known before the solve.
dvar float load in 0..50;
dvar float rate in 1..3;

minimize piecewise{ 1 -> 20; rate } load;

subject to {
  load >= 30;
}
