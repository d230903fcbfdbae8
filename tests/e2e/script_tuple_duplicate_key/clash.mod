// Two rows may not share a key.
tuple Route { key string orig; key string dest; float cost; }
{Route} Routes = ...;
execute {
  var r = Routes.get("S", "B");
  r.dest = "A";
  r.orig = "N";
  writeln("not reached");
}
