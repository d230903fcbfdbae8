// Printing the solution before any solve reports that there is none.
dvar float+ x in 0..3;
maximize x;
subject to { x <= 2; }
main {
  thisKalModel.generate();
  write(thisKalModel.printSolution());
}
