// Routes read, found and changed by script blocks.
tuple Route { key string orig; key string dest; float cost; int cap; }
{Route} Routes = ...;
float price[Routes] = ...;
execute {
  for (var r in Routes) writeln(r.orig, "->", r.dest, " cost ", r.cost, " price ", price[r]);
  for (var r in Routes) r.cost = r.cost * 2;
  var south = Routes.get("S", "B");
  price[south] = 4.5;
  writeln(south, " ", south.getNFields(), " ", south.getFieldName(2), " ", Routes.find("X", "Y"));
  writeln(Routes.contains("N", "A", 5, 40), " ", price);
  Routes.add("E", "C", 7, 5);
  writeln(Routes.size, " ", Routes);
  var fields = "";
  for (var f in south) fields = fields + f + " ";
  writeln(fields);
}
