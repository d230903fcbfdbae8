// Two separate reasons for infeasibility: the capacities against the demand,
// and an even number of boxes that must hold three items.
range Plants = 1..3;
float capacity[Plants] = [2, 3, 4];
float weight[Plants] = [1, 1, 2];
dvar float+ ship[Plants];
dvar int+ boxes;

minimize sum(p in Plants) ship[p] + boxes;
subject to {
  forall (p in Plants)
    cap: ship[p] <= capacity[p];
  demand: sum(p in Plants) ship[p] >= 12;
  pack: 2 * boxes == 3;
  spare: boxes <= 40;
}

main {
  thisKalModel.generate();
  var conflicts = thisKalModel.conflictIterator;
  for (var round = 1; round <= 3; ++round) {
    writeln("round ", round);
    for (var c in conflicts)
      writeln("  ", c.label, " ", c.ct, " ", c.status, " at ", c.location, " dvar ", c.dvar);
    conflicts.excludeConflict();
  }
  conflicts.clearAttachments();
  conflicts.attach(thisKalModel.demand, 2);
  conflicts.attach(thisKalModel.spare, 1);
  write(conflicts.printConflict());
  var relax = thisKalModel.relaxationIterator;
  relax.attach(thisKalModel.cap, thisKalModel.weight);
  relax.attach(thisKalModel.pack, 1);
  for (var r in relax)
    writeln(r.label, " ", r.info, " -> ", r.info2, " ", r.LB, " ", r.UB, " ", r.relaxedLB, " ", r.relaxedUB);
  write(relax.printRelaxation());
  // a single constraint takes a number, not an array
  relax.attach(thisKalModel.demand, thisKalModel.weight);
}
