// Travelling salesman on grid points with integer (Manhattan) distances;
// subtours are cut by position variables.
int n = ...;
range Cities = 1..n;
int px[i in Cities] = (i * 37) mod 101;
int py[i in Cities] = (i * 59) mod 103;
float dist[i in Cities][j in Cities] = abs(px[i] - px[j]) + abs(py[i] - py[j]);
dvar boolean go[Cities][Cities];
dvar float+ u[Cities] in 0..n;
minimize sum(i in Cities, j in Cities : i != j) dist[i][j] * go[i][j];
subject to {
  forall(j in Cities) enter: sum(i in Cities : i != j) go[i][j] == 1;
  forall(i in Cities) leave: sum(j in Cities : i != j) go[i][j] == 1;
  forall(i in Cities, j in Cities : i != j && j != 1)
    subtour: u[i] - u[j] + n * go[i][j] <= n - 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}
