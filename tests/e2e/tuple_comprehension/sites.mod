// Sets computed from tuple sets (fields, filters, two qualifiers), tuple
// patterns as generators, a tuple set that refers to another one by key, and
// a tuple element read from data.
tuple Site { key string id; int zone; }
tuple Link { key Site src; key Site dst; float km; }
tuple Leg { string a; string b; float km; }
{Site} Sites = ...;
{Link} Links with src in Sites, dst in Sites = ...;
{Leg} Legs = ...;
Site depot = ...;
tuple Hop { string a; string b; }
{Hop} Hops = { <l.a, l.b> | l in Legs };
{string} Long = { l.b | l in Legs: l.km > 10 };
{Hop} Twice = { <k.a, l.b> | k in Legs, l in Legs: k.b == l.a };
float linked = sum(l in Links) l.km;
float total = sum(<a, b, d> in Legs) d;
int depotZone = depot.zone;
execute {
  writeln(Hops);
  writeln(Long);
  writeln(Twice);
  writeln(linked, " ", total, " ", depotZone);
}
