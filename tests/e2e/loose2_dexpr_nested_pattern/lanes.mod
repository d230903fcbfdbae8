// Decision expressions indexed by nested tuple patterns and by a pattern binding a whole field.
tuple Pt { int k; float w; }
tuple Lane { string o; Pt at; }
{Lane} Lanes = {<"a", <1, 2.5>>, <"b", <2, 0.5>>, <"c", <3, 1>>};
dvar float+ y[Lanes] in 0..4;
dexpr float load[<o, <k, w>> in Lanes] = k * w * y[<o, <k, w>>];
dexpr float half[<o, p> in Lanes] = p.w / 2 * y[<o, p>];
dexpr int rank[<o, <k, w>> in Lanes] = 10 * k + card(Lanes);
maximize sum(l in Lanes) load[l];
subject to {
  sum(l in Lanes) y[l] <= 5;
  forall(l in Lanes) half[l] <= 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var l in thisKalModel.Lanes) writeln(l.o, " ", l.at.k, " ", l.at.w, ": ", thisKalModel.y[l].solutionValue, " load ", thisKalModel.load[l], " half ", thisKalModel.half[l], " rank ", thisKalModel.rank[l]);
}
