// Three plants cannot ship what the market needs.
range Plants = 1..3;
float capacity[Plants] = [2, 3, 4];
dvar float+ ship[Plants];
dvar int+ trucks;

minimize sum(p in Plants) ship[p] + trucks;
subject to {
  forall (p in Plants)
    cap: ship[p] <= capacity[p];
  demand: sum(p in Plants) ship[p] >= 12;
  fleet: trucks >= 1;
  spare: trucks <= 40;
}

main {
  thisKalModel.generate();
  writeln("conflict:");
  write(thisKalModel.printConflict());
  writeln("again:");
  write(thisKalModel.printConflict());
  writeln("relaxation:");
  write(thisKalModel.printRelaxation());
}
