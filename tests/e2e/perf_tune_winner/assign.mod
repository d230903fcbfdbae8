// An assignment whose relaxation is already integral: the MIP presolve
// probes thousands of binaries for nothing, so the tuner should find that
// switching it off is plainly faster.
int n = 80;
range R = 1..n;
int cost[i in R][j in R] = ((i * 37 + j * 91) * (i + 3 * j)) mod 1000;
dvar boolean x[R][R];
minimize sum(i in R, j in R) cost[i][j] * x[i][j];
subject to {
  forall (i in R) sum(j in R) x[i][j] == 1;
  forall (j in R) sum(i in R) x[i][j] == 1;
}
