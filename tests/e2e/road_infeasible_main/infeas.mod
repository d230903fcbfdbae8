// Two demands that one small machine cannot both meet.
dvar float+ x;
dvar float+ y;

minimize x + y;

subject to {
  c1: x + y <= 5;
  c2: x >= 4;
  c3: y >= 3;
}

main {
  thisKalModel.generate();
  if (!vorax.solve())
    writeln("no solution, status ", vorax.getVoraxStatus());
}
