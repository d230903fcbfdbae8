// A keyed tuple set and an array indexed by it.
tuple Arc { key int i; key int j; float len; }
{Arc} Arcs = ...;
int flow[Arcs] = ...;
execute { writeln(Arcs); writeln(flow); }
