// first, last, item, next, prev, nextc and ord over a tuple set, in declarations and in constraints.
tuple Route { string o; string d; int len; }
{Route} Routes = {<"p", "u", 3>, <"p", "v", 5>, <"q", "u", 2>, <"q", "v", 7>};
Route r0 = first(Routes);
Route rl = last(Routes);
Route r2 = item(Routes, 2);
Route rn = next(Routes, r0);
Route rp = prev(Routes, rl, 2);
Route rc = nextc(Routes, rl);
int o1 = ord(Routes, rn);
dvar float+ x[Routes] in 0..10;
maximize sum(r in Routes) r.len * x[r];
subject to {
  x[first(Routes)] + x[last(Routes)] <= 4;
  x[next(Routes, first(Routes))] <= first(Routes).len;
  x[item(Routes, 2)] <= item(Routes, 2).len - 1;
  sum(r in Routes) x[r] <= 12;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  writeln(thisKalModel.r0, " ", thisKalModel.rl, " ", thisKalModel.r2, " ", thisKalModel.rn, " ", thisKalModel.rp, " ", thisKalModel.rc, " ", thisKalModel.o1);
  for (var r in thisKalModel.Routes) writeln(r.o, "-", r.d, ": ", thisKalModel.x[r].solutionValue);
  var f = Kal.first(thisKalModel.Routes);
  writeln(f, " ", Kal.next(thisKalModel.Routes, f), " ", Kal.last(thisKalModel.Routes).len, " ", Kal.item(thisKalModel.Routes, 2).o, " ", Kal.ord(thisKalModel.Routes, Kal.last(thisKalModel.Routes)));
}
