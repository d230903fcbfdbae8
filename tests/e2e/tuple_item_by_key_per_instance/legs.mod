// The tuple of a set found by a key known only per instance: the fields bound
// by a pattern pick the route of each leg, in an aggregate and in constraints.
tuple R { key string from; key string dest; int cost; }
{R} Routes = {<"a", "b", 3>, <"b", "c", 5>};
tuple L { string from; string dest; }
{L} Legs = {<"a", "b">, <"b", "c">};
tuple P { int i; int j; }
{P} Plain = {<1, 2>, <2, 3>};

int total = sum(<f, d> in Legs) item(Routes, <f, d>).cost;
int whole = sum(<i, j> in Plain) item(Plain, <i, j>).j;

dvar int x[Legs] in 0..100;

minimize sum(l in Legs) x[l];

subject to {
  forall(<f, d> in Legs)
    x[<f, d>] >= 2 * item(Routes, <f, d>).cost;
}

execute {
  writeln(total, " ", whole);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
