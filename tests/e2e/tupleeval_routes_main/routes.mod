// Shipping over a sparse set of routes, each with its cost and capacity.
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

float northCap = sum(<o, d, c, k> in Routes : o == "North") k;
float cheap = sum(<o, "B", c, k> in Routes) c;

dvar float+ ship[Routes];

minimize sum(r in Routes) r.cost * ship[r];

subject to {
  forall(o in Origins)
    ctSupply: sum(r in Routes : r.orig == o) ship[r] <= supply[o];
  forall(d in Dests)
    ctDemand: sum(r in Routes : r.dest == d) ship[r] >= demand[d];
  forall(r in Routes : r.capacity < 100)
    ship[r] <= r.capacity;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    writeln("north capacity = ", thisKalModel.northCap, ", costs into B = ", thisKalModel.cheap);
  }
}
