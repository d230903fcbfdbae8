// Numbers each forall instance fixes: a power whose exponent is the index,
// the largest weight so far, and the product of the weights so far.
float w[1..4] = [2, 3, 1.5, 1];
dvar float x[1..4] in 0..100;
dvar float y[1..4] in 0..100;
dvar float z[1..4] in 0..100;
maximize sum(i in 1..4) (x[i] + y[i] + z[i]);
subject to {
  forall(i in 1..4) {
    power: x[i] <= pow(w[i], i);
    best: y[i] <= max(j in 1..i) w[j];
    grown: z[i] <= prod(j in 1..i) w[j];
  }
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("total ", vorax.getObjValue());
  for (var i = 1; i <= 4; i++) writeln(i, ": ", thisKalModel.x[i], " ", thisKalModel.y[i], " ", thisKalModel.z[i]);
}
