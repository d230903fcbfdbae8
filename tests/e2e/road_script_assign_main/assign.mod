int n = 3;
dvar float+ x;
minimize x;
subject to { x >= n; }
main {
  thisKalModel.generate();
  thisKalModel.n = 5;
}
