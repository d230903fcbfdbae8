// A tuple that is not in the set, asked for by script.
tuple Route { key string orig; key string dest; float cost; }
{Route} Routes = ...;
execute {
  writeln(Routes.get("N", "A").cost);
  writeln(Routes.get("N", "Z").cost);
  writeln("not reached");
}
