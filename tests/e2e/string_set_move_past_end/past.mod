// next() past the last string of a set, reached inside a forall.
{string} Cities = {"A", "B", "C"};
dvar int+ x[Cities] in 0..10;
minimize sum(c in Cities) x[c];
subject to {
  forall(c in Cities) x[next(Cities, c)] >= 1;
}
