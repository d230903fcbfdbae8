// The tuple of a set found by its key, in a set known now and in sets known
// per index, in declarations and in constraints.
tuple R { key string from; key string dest; int cost; }
{R} Routes = {<"a", "b", 3>, <"b", "c", 5>};
R one = item(Routes, <"b", "c">);
{R} Per[1..2] = [{<"a", "b", 3>}, {<"b", "a", 1>, <"a", "b", 7>}];
int costs[i in 1..2] = item(Per[i], <"a", "b">).cost;

dvar int x[1..2] in 0..100;

minimize sum(i in 1..2) x[i];

subject to {
  forall(i in 1..2)
    x[i] >= item(Per[i], <"a", "b">).cost;
  forall(i in 2..2)
    x[i] >= 2 * item(Per[i], <"b", "a">).cost + 10;
}

execute {
  writeln(one, " ", costs);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
