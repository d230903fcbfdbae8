// Falling unit prices: each term is concave, and each argument is bounded
// on one side only, so the solver must branch on the pieces. Lowering a
// bound afterwards lengthens the ray on that side.
dvar float+ x;
dvar float y in -infinity..10;
dvar int+ k;

minimize piecewise{ 1 -> 20; 0.5 }(0, 0) x
       + piecewise{ 2 -> -20; 1 }(0, 0) y
       + piecewise{ 1 -> 5; 0.25 }(0, 0) k;

subject to {
  x >= -5;
  y >= -30;
  k >= 2;
}

main {
  thisKalModel.generate();
  for (var round = 1; round <= 2; round++) {
    if (vorax.solve()) {
      writeln("cost = ", vorax.getObjValue());
      writeln("x = ", thisKalModel.x.solutionValue, ", y = ", thisKalModel.y.solutionValue,
              ", k = ", thisKalModel.k.solutionValue);
    } else {
      writeln("No solution");
    }
    thisKalModel.x.LB = -10;
  }
}
