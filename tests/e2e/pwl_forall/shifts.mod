// Each shift pays a rate that rises past a threshold of its own; a budget
// per shift bounds the hours bought, and the plant buys as many as it can.
range Shifts = 1..3;
float threshold[Shifts] = [4, 6, 8];
float rate[Shifts][1..2] = [[10, 15], [12, 20], [9, 30]];
float budget[Shifts] = [100, 110, 90];
dvar float hours[Shifts] in 0..12;

maximize sum(s in Shifts) hours[s];

subject to {
  forall(s in Shifts)
    pay: piecewise(k in 1..1){ rate[s][k] -> threshold[s]; rate[s][2] } hours[s] <= budget[s];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("hours = ", vorax.getObjValue());
    for (var s in thisKalModel.Shifts) writeln(s, ": ", thisKalModel.hours[s].solutionValue);
  } else {
    writeln("No solution");
  }
}
