// The language's built-ins called from script blocks through "Kal".
{int} Weeks = {4, 7, 9};
execute {
  writeln("weeks ", Kal.card(Weeks), " from ", Kal.first(Weeks), " to ", Kal.last(Weeks));
  writeln("after 7 comes ", Kal.next(Weeks, 7), ", before it ", Kal.prev(Weeks, 7), "; 9 is at ", Kal.ord(Weeks, 9));
  writeln(Kal.abs(-3), " ", Kal.maxl(2, 5, 3), " ", Kal.floor(2.7));
  Kal.abs("x");
}
