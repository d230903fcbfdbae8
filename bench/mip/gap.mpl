/* Generalised assignment. */
param NbAgents;
param NbTasks;
set Agents := 1..NbAgents;
set Tasks := 1..NbTasks;
param cost{a in Agents, t in Tasks} := 10 + ((a * 23 + t * 41 + a * t * 7) mod 40);
param load{a in Agents, t in Tasks} := 5 + ((a * 13 + t * 29 + a * t) mod 20);
param capacity{a in Agents} := floor((sum{t in Tasks} load[a, t]) * 8 / (10 * NbAgents));
var assign{Agents, Tasks} binary;
minimize obj: sum{a in Agents, t in Tasks} cost[a, t] * assign[a, t];
s.t. once{t in Tasks}: sum{a in Agents} assign[a, t] = 1;
s.t. room{a in Agents}: sum{t in Tasks} load[a, t] * assign[a, t] <= capacity[a];
solve;
printf "optimum %.10g\n", obj;
end;
