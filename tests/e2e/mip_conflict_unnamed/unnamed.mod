// Without labels no constraint can be offered, and moving the variables'
// bounds alone cannot help.
dvar float+ z;
minimize z;
subject to {
  z >= 3;
  z <= 2;
}
main {
  thisKalModel.generate();
  write(thisKalModel.printConflict());
  write(thisKalModel.printRelaxation());
}
