// Tuples compared with == and != and moved with next and prevc inside a forall.
tuple R { string orig; string dest; }
{R} Routes = {<"a","b">, <"b","c">, <"c","d">, <"d","a">};
dvar float y[Routes] in 0..10;
maximize sum(r in Routes) y[r];
subject to {
  forall(r in Routes : r != last(Routes)) y[r] + 1 <= y[next(Routes, r)];
  forall(r in Routes, q in Routes : r == q && r.dest == "a") y[q] <= 4;
  forall(r in Routes : r == first(Routes)) y[prevc(Routes, r)] + y[r] <= 4.5;
  forall(r in Routes : prevc(Routes, r) == <"d", "a">) y[r] <= 0.25;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var r in thisKalModel.Routes) writeln(r.orig, r.dest, " ", thisKalModel.y[r].solutionValue);
}
