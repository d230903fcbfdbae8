// Give each task a different worker at the least total time, then print the
// solution as scripts see it: scalars, one- and two-dimensional arrays, and
// the whole solution in the language's own syntax.
using CP;
int nbWorkers = ...;
range Workers = 1..nbWorkers;
range Tasks = 1..nbWorkers;
int time[Workers][Tasks] = ...;
dvar int who[Tasks] in Workers;
dvar int does[Workers][Tasks] in 0..1;
dvar int busiest in 0..20;
// The total time first, then the longest single task.
minimize 100 * sum(w in Workers, t in Tasks) time[w][t] * does[w][t] + busiest;
subject to {
  allDifferent(who);
  forall(w in Workers, t in Tasks) does[w][t] == (who[t] == w);
  forall(w in Workers, t in Tasks) busiest >= time[w][t] * does[w][t];
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("total ", cp.getObjValue());
    writeln("who = ", m.who);
    writeln("does = ", m.does);
    writeln("does[2] = ", m.does[2]);
    writeln("busiest = ", m.busiest, ", task 3 -> worker ", m.who[3]);
    write(m.printSolution());
  }
}
