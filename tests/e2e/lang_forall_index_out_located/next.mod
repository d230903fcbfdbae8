// An index past the end of an array, met while a forall is generated, is
// reported at the forall.
range Days = 1..3;
int demand[Days] = [4, 2, 5];
dvar float+ stock[Days];
minimize sum(d in Days) stock[d];
subject to {
  forall(d in Days)
    carry: stock[d] >= demand[d + 1];
}
