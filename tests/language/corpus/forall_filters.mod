{int} I = {1, 2, 3, 4, 5, 6};
{int} J = {i | i in I : i mod 2 == 0};
int m[i in I][j in I] = (i + j) % 5;
dvar int+ x[I][I];
minimize sum(i in I, j in I : i != j) m[i][j] * x[i][j];
subject to {
  forall(i in I, j in I : i < j && j in J)
    x[i][j] + x[j][i] >= 1;
  forall(ordered i, j in I)
    x[i][j] <= 3;
  forall(i in I)
    if (i in J) x[i][i] == 0;
}
