// Four bins share 24 units. The fullest bin must stay small, the emptiest
// one large, and no bin may stray far from the third one.
range Bins = 1..4;
float Weight[Bins] = [1, 2, 1, 2];

dvar float load[Bins] in 0..10;
dvar int spare in 0..5;

minimize maxl(Weight[1] * load[1], Weight[2] * load[2], Weight[3] * load[3], Weight[4] * load[4])
         - minl(load[1], load[2], load[4], spare + 3);

subject to {
  share: sum(b in Bins) load[b] == 24;
  forall(b in Bins: b != 3)
    close: maxl(load[b] - load[3], load[3] - load[b]) <= 4;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("value = ", vorax.getObjValue());
  }
}
