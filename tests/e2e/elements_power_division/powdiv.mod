// Powers whose exponent is fixed per instance, squares in the objective and
// divisions by data.
int e[1..3] = [0, 1, 1];
float c[1..3] = [2, 4, 0.5];
dvar float x[1..3] in 0..10;
dvar float y[1..3] in 0..10;
minimize sum(i in 1..3) (pow(y[i], 2) - 2 * i * y[i]) - sum(i in 1..3) x[i];
subject to {
  forall(i in 1..3) pow(x[i], e[i]) + x[i] <= 5;
  forall(i in 1..3) x[i] / c[i] <= 1;
  forall(i in 1..3) y[i] <= 2.5;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 3; i++) writeln("x[", i, "] = ", thisKalModel.x[i].solutionValue, " y[", i, "] = ", thisKalModel.y[i].solutionValue);
}
