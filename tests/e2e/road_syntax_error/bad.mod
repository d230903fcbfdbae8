// A constraint that lost its right-hand side.
dvar float+ x;
minimize x;
subject to {
  x >= ;
}
