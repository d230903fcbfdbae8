// A feasible model has nothing to explain.
dvar float+ x;
dvar float+ y;
minimize x + y;
subject to {
  room: x + y <= 5;
  least: x >= 1;
}
main {
  thisKalModel.generate();
  write(thisKalModel.printConflict());
  write(thisKalModel.printRelaxation());
}
