// The square root and the logarithm of a negative number the data give are
// reported where they are written, in a declaration and in a row.
range Wells = 1..3;
float depth[Wells] = [16, -4, 25];
float root[w in Wells] = sqrt(depth[w]);
float digits[w in Wells] = log(depth[w]);
dvar float+ pipe[Wells];
minimize sum(w in Wells) pipe[w];
subject to {
  forall(w in Wells) pipe[w] >= sqrt(depth[w]);
}
main {
  writeln(thisKalModel.root[1], " ", thisKalModel.digits[1]);
  thisKalModel.generate();
}
