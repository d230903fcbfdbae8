// Not-equal constraints between integer expressions inside foralls: each
// x[i] avoids its own index and its mirror; a labelled one avoids a constant.
range I = 1..4;
dvar int x[I] in 1..4;

maximize sum(i in I) i * x[i];
subject to {
  forall(i in I) x[i] != i;
  forall(i in I : i <= 2) mirror: x[i] != 5 - i;
  top: x[4] != 3;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    for (var i = 1; i <= 4; i++) writeln("x[", i, "] = ", thisKalModel.x[i]);
  }
}
