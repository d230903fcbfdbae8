// Cheapest shipment over a sparse set of routes keyed by origin and destination.
tuple Route {
  key string orig;
  key string dest;
  float cost;
  int capacity;
}
{string} Origins = { "North", "South" };
{string} Dests = { "A", "B" };
{Route} Routes = {
  <"North", "A", 2.0, 40>,
  <"North", "B", 4.0, 40>,
  <"South", "B", 1.5, 30>,
  <"South", "A", 5.0, 50>
};
float supply[Origins] = [ 50, 40 ];
float demand[Dests] = [ 30, 45 ];

dvar float+ ship[Routes];

minimize sum(r in Routes) r.cost * ship[r];

subject to {
  forall(o in Origins)
    sum(r in Routes: r.orig == o) ship[r] <= supply[o];
  forall(d in Dests)
    sum(<o, d, c, k> in Routes) ship[<o, d>] >= demand[d];
  forall(r in Routes)
    ship[r] <= r.capacity;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    for (var r in thisKalModel.Routes)
      if (thisKalModel.ship[r] > 0) writeln(r.orig, " -> ", r.dest, ": ", thisKalModel.ship[r]);
  }
}
