// The best corner of a tilted disk: a convex quadratic constraint.
dvar float x in -10..10;
dvar float y in -10..10;

maximize x + y;
subject to {
  disk: x*x + y*y <= 8;
  side: x - y <= 1;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective ", vorax.getObjValue());
    writeln("x = ", thisKalModel.x.solutionValue, ", y = ", thisKalModel.y.solutionValue);
    writeln("disk slack ", Math.round(1e6 * thisKalModel.disk.slack) / 1e6);
  }
  thisKalModel.disk.UB = 2;
  if (vorax.solve()) writeln("smaller disk ", vorax.getObjValue());
}
