// Conditionals that give strings, over indexes known only per item, in
// declarations and in the filters of a model.
range Days = 1..5;
int open[Days] = [1, 1, 0, 1, 0];
string kind[d in Days] = open[d] == 1 ? "work" : "rest";
{string} Kinds = {"work", "rest"};
int restDays = sum(d in Days : (open[d] == 1 ? "work" : "rest") == "rest") 1;
dvar float+ staff[Days];
minimize sum(d in Days) staff[d];
subject to {
  forall(d in Days : kind[d] == "work")
    cover: staff[d] >= 3;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.kind, " rest days ", thisKalModel.restDays);
  if (vorax.solve()) writeln("staff ", vorax.getObjValue());
}
