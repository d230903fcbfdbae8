// Remainders and quotients of the forall index bound the variables.
dvar float x[1..5] in 0..10;
dvar float y[1..5] in 0..10;
maximize sum(i in 1..5) (x[i] + y[i]);
subject to {
  forall(i in 1..5) x[i] <= i mod 2;
  forall(i in 1..5) y[i] + 1 <= i div 2 + 1;
  forall(i in 1..5 : i mod 3 == 0) y[i] <= 0.5;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 5; i++) writeln("x[", i, "] = ", thisKalModel.x[i].solutionValue, " y[", i, "] = ", thisKalModel.y[i].solutionValue);
}
