// A 2000 x 2000 float array read from a data file; one constraint uses it so
// that the element is loaded.
int n = ...;
range R = 1..n;
float a[R][R] = ...;
dvar float+ x;
minimize x;
subject to {
  x >= a[n][n];
}
