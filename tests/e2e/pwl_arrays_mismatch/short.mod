// One breakpoint short: the generated pieces read past the end of bp.
int n = 3;
float slope[1..n] = [1, 0.5, 2];
float bp[1..n-1] = [2, 5];
dvar float x in 0..10;

minimize piecewise(i in 1..n){ slope[i] -> bp[i]; 3 } x;

subject to {
  x >= 1;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("cost = ", vorax.getObjValue());
  else writeln("No solution");
}
