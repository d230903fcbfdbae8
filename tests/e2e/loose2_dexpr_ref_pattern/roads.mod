// Decision expressions over tuple patterns whose items are cities the roads reference.
tuple City { key string name; int size; }
tuple Road { City from; City dest; float len; }
{City} Cities = ...;
{Road} Roads with from in Cities, dest in Cities = ...;
dvar float+ x[Roads] in 0..10;
dexpr float gain[<f, t, l> in Roads] = (f.size + t.size - l) * x[<f, t, l>];
dexpr float gain2[<<fn, fs>, t, l> in Roads] = (fs + t.size - l) * x[<<fn, fs>, t, l>];
maximize sum(r in Roads) gain[r];
subject to {
  forall(r in Roads) r.dest.size * x[r] <= 40;
  sum(r in Roads : r.from.name == "a") x[r] <= 8;
  forall(c in Cities) sum(r in Roads : r.dest.name == c.name) x[r] <= c.size - 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var r in thisKalModel.Roads) writeln(r.from.name, " ", thisKalModel.gain[r], " ", thisKalModel.gain2[r]);
}
