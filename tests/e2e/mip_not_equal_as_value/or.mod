// Not-equal constraints used as values: inside a disjunction, in a forall.
range I = 1..3;
dvar int x[I] in 0..5;
dvar boolean y[I];

maximize sum(i in I) (x[i] - 2 * y[i]);
subject to {
  forall(i in I)
    a: x[i] != 5 || y[i] == 1;
  forall(i in I : i < 3)
    b: (x[i] != x[i + 1]) == 1;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    writeln("x = ", thisKalModel.x);
  }
}
