// Test points are placed as far as possible from their reference values,
// within a shared budget: the absolute values are maximised, so each one
// must pick a side.
range Points = 1..3;
float Ref[Points] = [1, 2.5, 3];

dvar float pos[Points] in 0..4;

maximize sum(p in Points) abs(pos[p] - Ref[p]);

subject to {
  budget: sum(p in Points) pos[p] <= 5;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("spread = ", vorax.getObjValue());
    for (var p in thisKalModel.Points)
      writeln("point ", p, ": ", thisKalModel.pos[p]);
  }
}
