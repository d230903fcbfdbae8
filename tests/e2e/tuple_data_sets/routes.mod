// Tuple sets read from data: by position, by name, nested tuples, and an
// array indexed by a tuple set given by index tuples.
tuple Route { key string orig; key string dest; float cost; int cap; }
tuple Point { int x; int y; }
tuple Segment { Point head; Point tail; string tag; }
{Route} Routes = ...;
float price[Routes] = ...;
{Segment} Segments = ...;
execute {
  writeln(Routes);
  writeln(price);
  writeln(Segments);
}
