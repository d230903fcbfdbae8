// A small travelling salesman tour with subtour elimination by position variables.
{string} Cities = ...;
float dist[Cities][Cities] = ...;
int n = card(Cities);
float avg = sum(i in Cities, j in Cities) dist[i][j] / (n * n);
dvar boolean go[Cities][Cities];
dvar float+ u[Cities] in 0..n;
minimize sum(i in Cities, j in Cities : i != j) dist[i][j] * go[i][j];
subject to {
  forall(j in Cities) inOnce: sum(i in Cities : i != j) go[i][j] == 1;
  forall(i in Cities) outOnce: sum(j in Cities : i != j) go[i][j] == 1;
  forall(i in Cities, j in Cities : i != j && j != first(Cities))
    mtz: u[i] - u[j] + n * go[i][j] <= n - 1;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("tour length ", vorax.getObjValue(), " avg ", thisKalModel.avg);
    var at = "A";
    var line = "A";
    for (var k = 1; k < thisKalModel.n; k++) {
      for (var j in thisKalModel.Cities)
        if (j != at && thisKalModel.go[at][j] > 0.5) { line = line + " " + j; at = j; break; }
    }
    writeln("tour ", line);
  }
}
