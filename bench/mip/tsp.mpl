/* Travelling salesman with position variables against subtours. */
param n;
set Cities := 1..n;
param px{i in Cities} := (i * 37) mod 101;
param py{i in Cities} := (i * 59) mod 103;
param dist{i in Cities, j in Cities} := abs(px[i] - px[j]) + abs(py[i] - py[j]);
var go{Cities, Cities} binary;
var u{Cities} >= 0, <= n;
minimize obj: sum{i in Cities, j in Cities : i != j} dist[i, j] * go[i, j];
s.t. enter{j in Cities}: sum{i in Cities : i != j} go[i, j] = 1;
s.t. leave{i in Cities}: sum{j in Cities : i != j} go[i, j] = 1;
s.t. subtour{i in Cities, j in Cities : i != j and j != 1}: u[i] - u[j] + n * go[i, j] <= n - 1;
solve;
printf "optimum %.10g\n", obj;
end;
