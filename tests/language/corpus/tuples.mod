tuple Arc {
  key string orig;
  key string dest;
  float cost;
}
tuple Stop { string city; int day; }
{Arc} arcs = ...;
{Stop} stops = {<"Lyon", 1>, <"Porto", 2>};
{string} nodes = {a.orig | a in arcs} union {a.dest | a in arcs};
float totalCost = sum(a in arcs) a.cost;
Arc cheapest = first(arcs);
{Arc} fromLyon = {<f, t, c> | <f, t, c> in arcs : f == "Lyon"};
float costOf[<f, t, c> in arcs] = c;
