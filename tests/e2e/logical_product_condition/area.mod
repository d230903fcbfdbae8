// A rule whose condition multiplies two decisions: no linear form exists for
// its truth value, so generation reports the rule by its label.
dvar int width in 0..3;
dvar int depth in 0..3;

maximize width + depth;

subject to {
  narrow: (width * depth >= 2) => (width <= 1);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
}
