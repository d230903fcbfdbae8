// What scripts print of arrays of every item kind and dimension, before and
// after a solve, and the solution print that follows.
tuple Lot { string item; int qty; float price; }
{Lot} Lots = {<"nut", 3, 0.5>, <"bolt", 2, 1.25>};
{string} Shops = {"north", "south"};
range Days = 1..2;
int stock[Shops] = [4, 7];
float rate[Days][Shops] = [[1.5, 2], [0.25, 3.125]];
int cube[Days][Days][Shops] = [[[1, 2], [3, 4]], [[5, 6], [7, 8]]];
string label[Days] = ["early", "late \"rush\""];
Lot best[Shops] = [<"nut", 3, 0.5>, <"washer", 9, 0.05>];
{int} open[Shops] = [{1, 2}, {}];
{Lot} byShop[Shops] = [{<"nut", 3, 0.5>}, {}];
float price[Lots] = [2.5, 4];
dvar int+ ship[Shops] in 0..9;
dvar float+ use[Days][Shops] in 0..4;
dvar float+ buy[Lots] in 0..3;
dexpr float cost[s in Shops] = sum(d in Days) rate[d][s] * use[d][s];
dexpr float total = sum(s in Shops) cost[s];
maximize sum(s in Shops) ship[s] + sum(l in Lots) buy[l] - total;
subject to {
  forall(s in Shops) cap: ship[s] <= stock[s] - 1;
  forall(d in Days, s in Shops) link: use[d][s] >= ship[s] / 4;
  forall(l in Lots) lim: buy[l] <= l.qty;
}
main {
  var m = thisKalModel;
  m.generate();
  writeln("data: ", m.stock, " | ", m.rate, " | ", m.cube);
  writeln("strings: ", m.label, " | ", m.rate[2], " | ", m.cube[2][1]);
  writeln("tuples: ", m.Lots, " | ", m.best, " | ", m.best["south"]);
  writeln("sets: ", m.open, " | ", m.byShop, " | ", m.price);
  writeln("variables before: ", m.ship, " | ", m.use, " | ", m.use[1], " | ", m.buy);
  writeln("expressions before: ", m.cost, " | ", m.total);
  writeln("constraints: ", m.cap, " | ", m.link[1]);
  vorax.solve();
  writeln("variables after: ", m.ship, " | ", m.use, " | ", m.use[2], " | ", m.buy);
  writeln("expressions after: ", m.cost, " | ", m.total);
  write(m.printSolution());
}
