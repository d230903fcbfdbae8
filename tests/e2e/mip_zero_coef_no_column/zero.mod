// A variable met only with a zero coefficient from the data gets no column,
// in the objective as in the rows.
float c[1..3] = [1, 0, 2];
dvar float+ x[1..3];
minimize sum(i in 1..3) c[i] * x[i];
subject to {
  ct: sum(i in 1..3) c[i] * x[i] >= 1;
  cap: sum(i in 1..3) (c[i] - 1) * x[i] <= 4;
}
