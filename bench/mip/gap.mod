// Generalised assignment: every task goes to one agent within the agents'
// capacities, at the least total cost.
int NbAgents = ...;
int NbTasks = ...;
range Agents = 1..NbAgents;
range Tasks = 1..NbTasks;
int cost[a in Agents][t in Tasks] = 10 + ((a * 23 + t * 41 + a * t * 7) mod 40);
int load[a in Agents][t in Tasks] = 5 + ((a * 13 + t * 29 + a * t) mod 20);
int capacity[a in Agents] = (sum(t in Tasks) load[a][t]) * 8 div (10 * NbAgents);
dvar boolean assign[Agents][Tasks];
minimize sum(a in Agents, t in Tasks) cost[a][t] * assign[a][t];
subject to {
  forall(t in Tasks) once: sum(a in Agents) assign[a][t] == 1;
  forall(a in Agents) room: sum(t in Tasks) load[a][t] * assign[a][t] <= capacity[a];
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}
