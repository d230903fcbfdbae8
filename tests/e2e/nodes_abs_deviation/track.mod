// Three crews settle on whole shift lengths as close as they can to their
// targets, the later crews' misses weighing more; together they work at
// most 17 hours and the second crew works at least as long as the first.
range Crews = 1..3;
float Target[Crews] = [4.5, 6, 8.25];
float Weight[Crews] = [1, 2, 3];

dvar int hours[Crews] in 0..10;
dexpr float miss = sum(c in Crews) Weight[c] * abs(hours[c] - Target[c]);

minimize miss;

subject to {
  total: sum(c in Crews) hours[c] <= 17;
  order: hours[2] >= hours[1];
  forall(c in Crews)
    near: abs(hours[c] - Target[c]) <= 2;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("miss = ", vorax.getObjValue());
    for (var c in thisKalModel.Crews)
      writeln("crew ", c, ": ", thisKalModel.hours[c]);
  } else {
    writeln("No solution");
  }
}
