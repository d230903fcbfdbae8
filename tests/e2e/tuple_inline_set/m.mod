// Tuple sets and tuples written in the model; fields of a concrete tuple.
tuple Pair { string o; string d; }
tuple Leg { key int id; Pair ends; float km; }
{Pair} Links = { <"a", "b">, <"c", "d">, <"a", "b"> };
Leg first = <1, <"x", "y">, 2.5>;
float km = first.km;
string from = first.ends.o;
{Leg} Legs = { first, <2, <"y", "z">, 4> };
execute {
  writeln(Links);
  writeln(km, " ", from);
  writeln(Legs);
}
