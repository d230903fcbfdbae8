// A disk cut by a line: the line's dual and the columns' reduced costs come
// from the nonlinear solve's multipliers. At x = 1.5, y = sqrt(5.75) the line
// is worth 1 - 1.5 / y per unit; the disk's own dual stays a library matter.
dvar float x in -10..10;
dvar float y in -10..1e9;

maximize x + y;
subject to {
  disk: x*x + y*y <= 8;
  line: x <= 1.5;
}

main {
  var m = thisKalModel;
  m.generate();
  vorax.solve();
  writeln("objective ", Math.round(1e6 * vorax.getObjValue()) / 1e6);
  writeln("line dual ", Math.round(1e6 * vorax.getDual(m.line)) / 1e6, ", by hand ",
          Math.round(1e6 * (1 - 1.5 / Math.sqrt(5.75))) / 1e6);
  writeln("line dual in the model ", Math.round(1e6 * m.line.dual) / 1e6);
  writeln("reduced costs ", Math.round(1e6 * vorax.getReducedCost(m.x)) / 1e6, " ",
          Math.round(1e6 * m.y.reducedCost) / 1e6);
  // y held at 1 by its bound and x by the line, inside the disk: each is worth 1 per unit
  m.y.UB = 1;
  vorax.solve();
  writeln("objective ", Math.round(1e6 * vorax.getObjValue()) / 1e6, ", reduced cost of y ",
          Math.round(1e6 * vorax.getReducedCost(m.y)) / 1e6, ", line dual ", Math.round(1e6 * vorax.getDual(m.line)) / 1e6);
}
