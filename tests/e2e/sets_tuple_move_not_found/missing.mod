// Moving from a tuple that is not in the set names that tuple.
tuple P { int a; string b; }
{P} T1 = {<3, "x">, <1, "y">};
P bad = next(T1, <9, "q">);
execute { writeln(bad); }
