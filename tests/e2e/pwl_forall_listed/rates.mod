// Pieces written one by one, read from data in each instance of a forall.
range S = 1..3;
float r[S] = [1, 2, 3];
dvar float h[S] in 0..10;

maximize sum(s in S) h[s];

subject to {
  forall(s in S)
    budget: piecewise{ r[s] -> s + 1; 2 * r[s] }(0, 0) h[s] <= 12;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("hours = ", vorax.getObjValue());
    for (var s in thisKalModel.S) writeln(s, ": ", thisKalModel.h[s].solutionValue);
  } else {
    writeln("No solution");
  }
}
