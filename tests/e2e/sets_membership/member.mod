// Filters and constraints that ask whether a value is in a set that changes
// with the index.
{string} Teams = {"red", "blue", "green"};
{string} Skills[Teams] = [{"cook", "drive"}, {"drive", "swim"}, {"fly"}];
{string} Wanted = {"cook", "swim", "fly", "sing"};
range Days = 1..3;
{int} Open[Days] = [{1, 2}, {2, 3}, {3}];
int covered = sum(t in Teams, w in Wanted: w in Skills[t]) 1;
int missing = sum(w in Wanted: w not in Skills["red"]) 1;
{float} Rates[Days] = [{1.5}, {2.5, 3.5}, {2.5}];
int fast = sum(d in Days: 2.5 in Rates[d]) 1;
float paid = sum(d in Days, r in Rates[d]: r not in {3.5}) r;

dvar int+ staff[Days][1..3];

minimize sum(d in Days, s in 1..3) staff[d][s];

subject to {
  forall(d in Days, s in 1..3: s in Open[d])
    staff[d][s] >= d;
  forall(d in Days, s in 1..3: s not in Open[d])
    staff[d][s] == 0;
}

execute {
  writeln("covered ", covered, " missing ", missing, " fast ", fast, " paid ", paid);
  for (var d in Days) {
    write("day ", d, ":");
    for (var s = 1; s <= 3; s++) write(" ", staff[d][s]);
    writeln();
  }
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("total = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
