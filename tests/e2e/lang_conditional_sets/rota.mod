// Conditionals that give sets, decided per index value: in declarations,
// as the set of a generator and as the set of an aggregate.
range Weeks = 1..2;
{string} Staff = {"ann", "bob", "cy"};
{string} onCall[w in Weeks] = w == 1 ? {"ann"} : {"bob", "cy"};
{int} Days = {1, 2, 3};
{int} busy[w in Weeks] = w == 2 ? {2, 3} : {1};
{float} rates[w in Weeks] = w == 1 ? {1.5, 2.5} : {4.0};
int busyCount = sum(w in Weeks) card(busy[w]);
dvar float+ hours[Staff][Days];
minimize sum(s in Staff, d in Days) hours[s][d];
subject to {
  forall(w in Weeks, s in (w == 1 ? {"ann"} : Staff diff {"ann"}), d in busy[w])
    hours[s][d] >= w;
  forall(w in Weeks)
    sum(s in (w == 2 ? onCall[w] : Staff)) hours[s][1] >= 4;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.onCall, " ", thisKalModel.busy, " ", thisKalModel.rates, " ", thisKalModel.busyCount);
  if (vorax.solve()) writeln("hours ", vorax.getObjValue());
}
