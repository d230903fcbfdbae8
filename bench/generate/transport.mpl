/* Transportation: n origins, n destinations, costs from a formula. */
param n;
set O := 1..n;
set D := 1..n;
param cost{i in O, j in D} := 1 + ((i * 7 + j * 13) mod 97);
var ship{O, D} >= 0;
minimize total: sum{i in O, j in D} cost[i, j] * ship[i, j];
s.t. supply{i in O}: sum{j in D} ship[i, j] <= 100;
s.t. demand{j in D}: sum{i in O} ship[i, j] >= 50;
end;
