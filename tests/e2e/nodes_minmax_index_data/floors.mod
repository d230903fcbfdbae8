// Each level must at least reach the larger of its index, two and its own
// target, plus the target's negative part: maxl and minl of index-dependent
// data inside a forall are numbers of each instance.
range Levels = 1..4;
float target[Levels] = [0.5, -1.5, 2.25, -3];
dvar float level[Levels] in -10..100;

minimize sum(i in Levels) level[i];

subject to {
  forall(i in Levels)
    floor: level[i] >= maxl(i, 2, target[i]) + minl(target[i], 0);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    for (var i in thisKalModel.Levels)
      writeln(i, ": ", thisKalModel.level[i].solutionValue);
  } else {
    writeln("No solution");
  }
}
