// The last block has a script syntax error: the model does not compile,
// so not even the first block runs.
int n = 3;
execute first {
  writeln("n is ", n);
}
dvar float+ x;
minimize x;
subject to {
  x >= n;
}
execute report { var shown = (n * 2;
  writeln(shown);
}
