// String arrays over a string set, read from data, used as indexes, in pair filters and conditionals.
{string} People = ...;
{string} Roles = {"lead", "dev"};
string role[People] = ...;
string boss[Roles] = ["ann", "bob"];
dvar float+ x[People] in 0..10;
dvar float+ w[Roles] in 0..10;
maximize sum(p in People) x[p] + sum(r in Roles) w[r];
subject to {
  forall(p in People) w[role[p]] >= x[p];
  forall(p in People, q in People: role[p] == role[q] && p < q) x[p] + x[q] <= 6;
  forall(r in Roles) x[boss[r]] <= (boss[r] == "ann" ? 1 : 2);
  forall(p in People) x[p] <= ((role[p] == "dev") ? 5 : 9);
  forall(r in Roles, p in People: p == boss[r]) w[r] <= 7;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    for (var p in thisKalModel.People) writeln(p, " ", thisKalModel.role[p], " ", thisKalModel.x[p]);
    for (var r in thisKalModel.Roles) writeln(r, " ", thisKalModel.w[r], " ", thisKalModel.boss[r]);
  }
}
