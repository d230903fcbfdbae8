// A road of an array of tuples names a city that is not in the referenced set.
tuple City { key string name; int size; }
tuple Road { City from; City dest; float len; }
{City} Cities = ...;
{Road} Roads with from in Cities, dest in Cities = ...;
Road daily[1..2] with from in Cities, dest in Cities = ...;
execute {
  writeln(Roads);
  writeln(daily);
  for (var r in Roads) writeln(r.from.name, " (", r.from.size, ") -> ", r.dest.name, ": ", r.len);
  writeln(daily[2].dest.size, " ", daily[1].from);
}
