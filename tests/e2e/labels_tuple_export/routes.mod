// Routes carry flour from mills to shops; each route's capacity row is
// named after its tuple in the exported model.
tuple Route { string orig; string dest; float cap; float cost; }
{Route} Routes = {<"Mill", "Avon", 5, 2>, <"Mill", "Brook", 7, 3>, <"Farm", "Avon", 4, 1>};
{string} Shops = {"Avon", "Brook"};
float need[Shops] = [6, 3];

dvar float+ ship[Routes];

minimize sum(r in Routes) r.cost * ship[r];

subject to {
  forall(r in Routes)
    ctCap: ship[r] <= r.cap;
  forall(s in Shops)
    ctNeed: sum(r in Routes: r.dest == s) ship[r] >= need[s];
}
