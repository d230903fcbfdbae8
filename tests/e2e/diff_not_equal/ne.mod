// Values that must differ: pairs of variables, a sum against a term, a constant.
dvar int x in 0..4;
dvar int y in 0..4;
dvar int z in 1..3;

maximize 2*x + 2*y - z;
subject to {
  pair: x != y;
  top: x != 4;
  sums: x + y != 2*z + 1;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
  }
}
