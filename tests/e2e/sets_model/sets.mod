// Sets computed in declarations (comprehensions, set algebra, union and
// inter over an array of sets) used in the sums and foralls of a model.
tuple Route { key string o; key string d; float cost; }
{Route} Routes = ...;
{Route} Extra = ...;
{string} Origins = {r.o | r in Routes};
{Route} Cheap = {r | r in Routes: r.cost < 5};
{Route} All = Routes union Extra;
{Route} Common = Routes inter Extra;
{Route} MainOnly = Routes diff Extra;
{Route} Either = Routes symdiff Extra;
{int} Even = {i * 2 | i in 1..5: i != 3};
{int} More = Even union {7};
{int} Pairs = {i + j | i in 1..3, j in Even: i < j};
range R = 1..3;
{int} A[R] = [{1, 2}, {2, 3}, {5}];
{int} Covered = union(i in R) A[i];
{int} Shared = inter(i in 1..2) A[i];
{string} Far = {r.d | r in All: r.cost > 4};

dvar float+ ship[All];
dvar float+ y[Covered];

minimize sum(r in All) r.cost * ship[r] + sum(j in Covered) y[j];

subject to {
  forall(o in Origins)
    leave: sum(r in All: r.o == o) ship[r] >= 2;
  forall(i in R, j in A[i])
    y[j] >= i;
  forall(j in Covered diff More)
    cap: y[j] <= 10;
  total: sum(r in Routes union Extra) ship[r] <= 100;
}

execute {
  writeln("Origins ", Origins);
  writeln("Cheap ", Cheap);
  writeln("All ", All);
  writeln("Common ", Common);
  writeln("MainOnly ", MainOnly);
  writeln("Either ", Either);
  writeln("Even ", Even, " More ", More);
  writeln("Pairs ", Pairs);
  writeln("Covered ", Covered, " Shared ", Shared);
  writeln("Far ", Far);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var j in thisKalModel.Covered) writeln("y[", j, "] = ", thisKalModel.y[j]);
  }
}
