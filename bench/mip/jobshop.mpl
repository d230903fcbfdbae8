/* Job shop with big-M disjunctions. */
param NbJobs;
param NbMachines;
set Jobs := 1..NbJobs;
set Machines := 1..NbMachines;
set Steps := 1..NbMachines;
param mach{j in Jobs, k in Steps} := ((3 * j + (if j mod 2 = 0 then k else NbMachines - k)) mod NbMachines) + 1;
param dur{j in Jobs, m in Machines} := 1 + ((j * 7 + m * 11 + j * m) mod 9);
param M := sum{j in Jobs, m in Machines} dur[j, m];
var start{Jobs, Machines} >= 0;
var before{Jobs, Jobs, Machines} binary;
var makespan >= 0;
minimize obj: makespan;
s.t. order{j in Jobs, k in 1..NbMachines - 1}:
  start[j, mach[j, k + 1]] >= start[j, mach[j, k]] + dur[j, mach[j, k]];
s.t. last{j in Jobs}: makespan >= start[j, mach[j, NbMachines]] + dur[j, mach[j, NbMachines]];
s.t. first{i in Jobs, j in Jobs, m in Machines : i < j}:
  start[i, m] + dur[i, m] <= start[j, m] + M * (1 - before[i, j, m]);
s.t. second{i in Jobs, j in Jobs, m in Machines : i < j}:
  start[j, m] + dur[j, m] <= start[i, m] + M * before[i, j, m];
solve;
printf "optimum %.10g\n", obj;
end;
