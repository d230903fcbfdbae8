// A function anchored at its own jump: (0, 0) is the value after the rise of
// 5 at 0; past 3 it drops by 2. The cheapest point is just after the drop,
// and the dearest one of the upper range is just before it.
dvar float x in 2..10;
dvar float low in -100..100;
dvar float w in 2..3;
dvar float high in -100..100;
dexpr float f = piecewise{ -1 -> 0; 5 -> 0; 1 -> 3; -2 -> 3; 1 } (0, 0) x;

minimize low + 0.01 * x - high + 0.01 * w;

subject to {
  below: low >= f;
  above: high <= piecewise{ -1 -> 0; 5 -> 0; 1 -> 3; -2 -> 3; 1 } (0, 0) w;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("low = ", thisKalModel.low.solutionValue, " at ", thisKalModel.x.solutionValue, " f = ", thisKalModel.f);
    writeln("high = ", thisKalModel.high.solutionValue, " at ", thisKalModel.w.solutionValue);
  } else {
    writeln("No solution");
  }
}
