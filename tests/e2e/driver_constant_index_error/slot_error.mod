// A constant index is checked against the index set of the level it selects.
{string} S = {"a", "b"};
range D = 1..2;
dvar boolean w[D][S];
minimize sum(d in D, s in S) w[d][s];
subject to {
  forall(d in D) fine: w[d]["b"] >= 0;
  alsoFine: w[2]["a"] <= 1;
  wrong: w[1]["zz"] >= 0;
}
