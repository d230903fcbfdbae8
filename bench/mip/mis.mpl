/* Maximum weighted independent set, one row per edge. */
param n;
param density;
set Nodes := 1..n;
param weight{i in Nodes} := 1 + ((i * 17) mod 5);
var pick{Nodes} binary;
maximize obj: sum{i in Nodes} weight[i] * pick[i];
s.t. edge{i in Nodes, j in Nodes : i < j and (i * 7919 + j * 104729 + i * j * 31) mod 100 < density}:
  pick[i] + pick[j] <= 1;
solve;
printf "optimum %.10g\n", obj;
end;
