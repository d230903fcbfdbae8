range R = 1..5;
dvar int x in 0..10;
dvar int+ y[R];
dvar float z in -1.5..infinity;
dvar float+ w[R][R];
dvar boolean pick[R];
dexpr float load = sum(r in R) w[r][r];
dexpr int count[r in R] = pick[r] + y[r];
minimize load + x;
subject to {
  x >= 1;
}
