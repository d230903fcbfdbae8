// Outside a circle: the feasible set is not convex.
dvar float x in 0..10;
dvar float y in 0..10;

minimize x + y;
subject to {
  ring: x*x + y*y >= 4;
}

main {
  thisKalModel.generate();
  writeln("solved: ", vorax.solve());
}
