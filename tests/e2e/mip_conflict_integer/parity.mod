// Two whole boxes of two cannot hold three items.
dvar int+ boxes;
dvar float+ slack;
minimize boxes + slack;
subject to {
  pack: 2 * boxes == 3 + slack - slack;
  limit: boxes <= 10;
  2 * boxes >= 1;
}
main {
  thisKalModel.generate();
  write(thisKalModel.printConflict());
  write(thisKalModel.printRelaxation());
}
