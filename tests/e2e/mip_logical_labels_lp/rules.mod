// Labelled logical constraints: their rows and columns carry the label, with
// the index values inside a forall, as plain rows do.
range I = 1..2;
dvar int x[I] in 0..5;
dvar boolean y[I];

minimize sum(i in I) (x[i] + y[i]);
subject to {
  one: x[1] != 2;
  forall(i in I)
    ct: (x[i] >= 1) => (y[i] == 1);
  forall(i in I)
    row: x[i] <= 4;
}
