// Float weights on integer decisions: the objective is a float expression
// and prints as one; the float decision expression prints with the solution.
using CP;
float c[1..3] = [1.5, 2.25, 0.5];
dvar int x[1..3] in 0..4;
dexpr float cost = sum(i in 1..3) c[i] * x[i];
maximize cost;
subject to {
  sum(i in 1..3) x[i] <= 6;
  x[1] + x[2] >= 2;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln(cp.getObjValue(), " ", m.x, " cost ", m.cost);
    write(m.printSolution());
  }
}
