// Transportation with fixed charges over a sparse set of keyed routes (optimum 280).
tuple Route {
  key string orig;
  key string dest;
  float cost;
  float capacity;
}

{string} Origins = ...;
{string} Dests = ...;
{Route} Routes = ...;
float supply[Origins] = ...;
float demand[Dests] = ...;
float fixedFee = ...;

tuple Pair { string o; string d; }
{Pair} Links = { <r.orig, r.dest> | r in Routes };

dvar float+ ship[Routes];
dvar boolean use[Routes];

dexpr float transport = sum(r in Routes) r.cost * ship[r];
dexpr float fees = sum(r in Routes) fixedFee * use[r];

minimize transport + fees;

subject to {
  forall(o in Origins)
    ctSupply: sum(r in Routes: r.orig == o) ship[r] <= supply[o];
  forall(d in Dests)
    ctDemand: sum(<o, d, c, k> in Routes) ship[<o, d>] >= demand[d];
  forall(r in Routes)
    ctOpen: ship[r] <= r.capacity * use[r];
}

execute {
  for (var r in Routes) {
    if (ship[r] > 0) writeln(r.orig, " -> ", r.dest, ": ", ship[r]);
  }
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
  }
}
