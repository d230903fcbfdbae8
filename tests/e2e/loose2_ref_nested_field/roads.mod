// Fields of a referenced city read through each road at a varying index.
tuple City { key string name; int size; }
tuple Road { City from; City dest; float len; }
{City} Cities = ...;
{Road} Roads with from in Cities, dest in Cities = ...;
dvar float+ x[Roads] in 0..10;
maximize sum(r in Roads) (r.from.size + r.dest.size) * x[r] - sum(r in Roads) r.len * x[r];
subject to {
  forall(r in Roads) cap: r.dest.size * x[r] <= 40;
  fromA: sum(r in Roads : r.from.name == "a") x[r] <= 8;
  forall(c in Cities) inflow: sum(r in Roads : r.dest.name == c.name) x[r] <= c.size - 1;
  forall(r in Roads : r.dest.name == "b") toB: x[r] >= 0.5;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var r in thisKalModel.Roads) writeln(r.from.name, "(", r.from.size, ") -> ", r.dest.name, "(", r.dest.size, "): ", thisKalModel.x[r].solutionValue);
}
