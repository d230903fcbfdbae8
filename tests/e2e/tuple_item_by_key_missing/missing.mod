// A key that no tuple of the set has is reported with the set and the key.
tuple R { key string from; key string dest; int cost; }
{R} Routes = {<"a", "b", 3>, <"b", "c", 5>};
R bad = item(Routes, <"x", "y">);
execute { writeln(bad); }
