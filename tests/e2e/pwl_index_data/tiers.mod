// Each site's floor is a piecewise-linear function of its own data: the
// listed pieces, the generated pieces and the argument all follow the forall
// index, so each instance has its own numbers.
range Sites = 1..4;
float demand[Sites] = [0.5, -1.5, 2.25, -3];
dvar float stock[Sites] in -10..100;

minimize sum(s in Sites) stock[s];

subject to {
  forall(s in Sites)
    listed: stock[s] >= piecewise{ demand[s] -> 2; 0 } s;
  forall(s in Sites)
    generated: stock[s] >= piecewise(k in 1..2){ k -> k + s; 0 } demand[s];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    for (var s in thisKalModel.Sites)
      writeln(s, ": ", thisKalModel.stock[s].solutionValue);
  } else {
    writeln("No solution");
  }
}
