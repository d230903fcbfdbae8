// Arrays of decision expressions written by comprehension, written out item
// by item, and over two dimensions.
dvar float x[1..3] in 0..10;
dvar float y[1..2][1..3] in 0..10;
dexpr float byComprehension[1..3] = [ i : 2 * x[i] | i in 1..3 ];
dexpr float written[1..3] = [3 * x[1], 2 * x[2] + 1, x[3]];
dexpr float grid[i in 1..2][j in 1..3] = i * y[i][j];
maximize sum(i in 1..3) (byComprehension[i] + written[i]) + sum(i in 1..2, j in 1..3) grid[i][j];
subject to {
  forall(i in 1..3) byComprehension[i] <= i;
  written[2] <= 2.5;
  forall(i in 1..2, j in 1..3) grid[i][j] <= j;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 3; i++) writeln("byComprehension[", i, "] = ", thisKalModel.byComprehension[i], " written[", i, "] = ", thisKalModel.written[i]);
  for (var i = 1; i <= 2; i++) for (var j = 1; j <= 3; j++) writeln("grid[", i, "][", j, "] = ", thisKalModel.grid[i][j]);
}
