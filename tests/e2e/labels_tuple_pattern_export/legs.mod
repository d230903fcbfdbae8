// A label over a pattern that nests a tuple: the nested components give
// the dimensions, and the exported rows carry their values.
tuple Stop { string town; int day; }
tuple Leg { Stop start; string truck; }
{Leg} Legs = {<<"Avon", 1>, "T1">, <<"Brook", 2>, "T2">};

dvar float+ load[Legs];

minimize sum(l in Legs) load[l];

subject to {
  forall(<<t, d>, k> in Legs)
    least: load[<<t, d>, k>] >= d;
}
