// Integer points inside a circle of radius sqrt(20), with a linear penalty.
dvar int x in 0..10;
dvar int y in 0..10;
dvar float+ z;

maximize 3*x + 2*y - z;
subject to {
  circle: x*x + y*y <= 20;
  penalty: z >= x - y;
}

main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  writeln("x = ", thisKalModel.x.solutionValue, ", y = ", thisKalModel.y.solutionValue);
}
