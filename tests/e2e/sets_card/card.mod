// The number of items of sets that change with the index, in data, in sums
// and as the right-hand sides of constraints.
range Shifts = 1..3;
{string} Staff[Shifts] = [{"ann", "bob"}, {"bob", "cid", "dan"}, {}];
{string} Trainees = {"dan"};
int headcount = sum(s in Shifts) card(Staff[s]);
int busy = sum(s in Shifts: card(Staff[s]) >= 2) 1;

dvar int+ cover[Shifts];

minimize sum(s in Shifts) cover[s];

subject to {
  forall(s in Shifts)
    need: cover[s] >= card(Staff[s] diff Trainees) + 1;
}

execute {
  writeln("headcount ", headcount, " busy ", busy);
  for (var s in Shifts) writeln("cover[", s, "] = ", cover[s]);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("total = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
