// Three machines share one power line for a shift. Each runs at a whole
// rate from 0 to 6; the plant wants the most valuable output under its
// operating rules.
int MaxRate = 6;
int Power = 12;

dvar int press in 0..MaxRate;
dvar int oven in 0..MaxRate;
dvar int drill in 0..MaxRate;

maximize 5 * press + 3 * oven + 2 * drill;

subject to {
  power: press + oven + drill <= Power;
  // a fast press heats the hall: the oven must then stay low
  cool: (press >= 4) => (oven <= 2);
  // rate 4 makes the drill resonate
  tune: drill != 4;
  // the oven idles at rate 1 only beside a slow press
  idle: !(oven == 1) || press <= 3;
  // the line needs either a busy drill or a busy oven
  busy: (drill >= 4) || (oven >= 5);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("output = ", vorax.getObjValue());
    writeln("press = ", thisKalModel.press);
    writeln("oven = ", thisKalModel.oven);
    writeln("drill = ", thisKalModel.drill);
  } else {
    writeln("no plan");
  }
}
