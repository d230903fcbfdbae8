range S = 1..4;
int need[S] = [1, 2, 3, 4];
dvar int+ x[S];
dvar boolean open[S];
constraint ct[S];
minimize sum(s in S) x[s];
constraints {
  demand: sum(s in S) x[s] >= 4;
  forall(s in S)
    ct[s]: x[s] <= 10 * open[s];
  forall(s in S : s > 1) {
    x[s] >= x[s - 1];
    0 <= x[s] <= 20;
  }
  if (need[1] > 0) x[1] >= need[1]; else x[1] == 0;
  open[1] == 1 => x[1] >= 1;
  ;
}
subject to {
  sum(s in S) open[s] <= 3;
  x[1] != 7 || open[2] == 0;
  !(x[2] == 3) && open[3] >= 0;
}
