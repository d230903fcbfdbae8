// Four neighbouring plots, each worked by 0 to 5 crews. At least two plots
// need a full team of three; two neighbours cannot both be worked; and the
// second plot is only worked together with the first.
int N = 4;
range Plots = 1..N;
int Cost[Plots] = [4, 2, 5, 3];

dvar int crews[Plots] in 0..5;

minimize sum(p in Plots) Cost[p] * crews[p];

subject to {
  full: sum(p in Plots) (crews[p] >= 3) >= 2;
  forall(p in Plots: p < N)
    apart: !(crews[p] >= 1 && crews[p + 1] >= 1);
  lead: (crews[2] >= 1) => (crews[1] >= 1);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var p in thisKalModel.Plots)
      writeln("plot ", p, ": ", thisKalModel.crews[p]);
  }
}
