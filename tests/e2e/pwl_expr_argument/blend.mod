// Two lines share a common supply; each line's energy bill is a
// piecewise-linear function of its own output plus the shared supply.
range Lines = 1..2;
float cap[Lines] = [10, 8];
dvar float out[Lines] in 0..20;
dvar float shared in 0..3;
dexpr float load[l in Lines] = out[l] + shared;

maximize sum(l in Lines) out[l] + 0.5 * shared;

subject to {
  forall(l in Lines)
    bill: piecewise{ 1 -> 4; 3 } load[l] <= cap[l];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("total = ", vorax.getObjValue());
    writeln("shared = ", thisKalModel.shared.solutionValue);
    for (var l in thisKalModel.Lines) writeln(l, ": ", thisKalModel.out[l].solutionValue);
  } else {
    writeln("No solution");
  }
}
