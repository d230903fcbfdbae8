// A display shows the best of three scores; the score of a slot is its
// setting less its offset. Maximising the best score must pick one slot.
range Slots = 1..3;
int Offset[Slots] = [1, 2, 3];

dvar float setting[Slots] in 0..10;

maximize max(s in Slots) (setting[s] - Offset[s]) - 0.1 * sum(s in Slots) setting[s];

subject to {
  cap: sum(s in Slots) setting[s] <= 8;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("best = ", vorax.getObjValue());
    for (var s in thisKalModel.Slots)
      writeln("slot ", s, ": ", thisKalModel.setting[s]);
  }
}
