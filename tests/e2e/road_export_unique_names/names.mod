// A label that reads like a generated row name: the exported rows keep
// distinct names, so that other solvers read the file.
dvar float+ x;
dvar float+ y;
minimize x + y;
subject to {
  c2: x + y >= 1;
  x - y <= 3;
  x >= 0.5;
}
