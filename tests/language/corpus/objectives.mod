range P = 1..3;
float profit[P] = [5, 4, 3];
float use[P] = [1, 2, 1];
dvar float+ make[P];
maximize sum(p in P) profit[p] * make[p];
subject to {
  capacity: sum(p in P) use[p] * make[p] <= 10;
}
