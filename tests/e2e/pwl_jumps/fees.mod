// A carrier charges per tonne, with a fixed fee once a lorry is needed past
// each capacity step (an upward jump); a rebate drops the bill past a volume
// (a downward jump). Each depot picks how much to ship.
int n = 3;
float cap[1..n] = [10, 10, 20];
float rate[1..n] = [2, 30, 1.5];
range Depots = 1..2;
float need[Depots] = [12, 14];
float rebate[Depots] = [5, 12];

dvar float ship[Depots] in 0..30;

// rate 2 up to 10, a jump of 30 at 10, then 1.5 per tonne
dexpr float fee[d in Depots] = piecewise(i in 1..n){ rate[i] -> cap[i]; 1.5 } ship[d];
// the rebate steps the bill down once past 12 tonnes
dexpr float bill[d in Depots] = piecewise{ 0 -> 12; -rebate[d] -> 12; 0 } ship[d];

minimize sum(d in Depots) (fee[d] + bill[d]);

subject to {
  forall(d in Depots)
    demand: ship[d] >= need[d];
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var d in thisKalModel.Depots)
      writeln(d, ": ", thisKalModel.ship[d].solutionValue, " fee ", thisKalModel.fee[d], " bill ", thisKalModel.bill[d]);
  } else {
    writeln("No solution");
  }
}
