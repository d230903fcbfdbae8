// Figures over the fields of a tuple set.
tuple Route {
  key string orig;
  key string dest;
  float cost;
  int capacity;
}
{Route} Routes = {
  <"North", "A", 2.0, 40>,
  <"North", "B", 4.0, 40>,
  <"South", "B", 1.5, 30>,
  <"South", "C", 3.0, 50>
};
float cheapest = min(r in Routes) r.cost;
float dearest = max(r in Routes) r.cost;
int total = sum(r in Routes) r.capacity;
int fromNorth = sum(<o, d, c, k> in Routes: o == "North") k;
float costToB = sum(r in Routes: r.dest == "B") r.cost;
float perUnit[r in Routes] = r.cost / r.capacity;

execute {
  writeln("cheapest = ", cheapest);
  writeln("dearest = ", dearest);
  writeln("total = ", total);
  writeln("fromNorth = ", fromNorth);
  writeln("costToB = ", costToB);
  for (var r in Routes) writeln(r.orig, "-", r.dest, " ", perUnit[r]);
}
