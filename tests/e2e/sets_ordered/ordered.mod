// Pairs taken in the order of a set that is not sorted, and sets kept sorted.
{int} Stops = {5, 3, 9, 1};
sorted {int} Sorted = {i | i in Stops};
sorted {string} Names = {"delta", "alpha", "charlie"};
{float} Weights = {2.5, 1.5};
float pairs = sum(ordered a, b in Weights) (a * 10 + b);
{string} Cities = {"rome", "oslo", "lima"};
tuple Leg { string origin; string target; }
{Leg} Legs = {<a, b> | ordered a, b in Cities};
int chained = sum(ordered p, q in Legs: p.target == q.origin) 1;
{int} Groups[1..2] = [{3, 1}, {2, 7, 5}];
int inner = sum(g in 1..2, ordered a, b in Groups[g]) (a * 10 + b);

dvar float+ gap[Stops][Stops];

minimize sum(ordered i, j in Stops) gap[i][j];

subject to {
  forall(ordered i, j in Stops)
    gap[i][j] >= i - j;
}

execute {
  writeln("Sorted ", Sorted, " Names ", Names, " pairs ", pairs);
  writeln("Legs ", Legs, " chained ", chained, " inner ", inner);
  for (var i in Stops)
    for (var j in Stops)
      if (gap[i][j] > 0) writeln("gap ", i, " ", j, " = ", gap[i][j]);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("total = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
