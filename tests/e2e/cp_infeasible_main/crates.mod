// An infeasible model solved from the main block: solve answers false with
// the infeasible status, and a search finds no solution.
using CP;
range Crates = 1..3;
dvar int load[Crates] in 0..2;
subject to {
  sum(c in Crates) load[c] >= 7;
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  if (!cp.solve()) writeln("no solution, status ", cp.status);
  cp.startNewSearch();
  writeln("next: ", cp.next());
  cp.endSearch();
}
