// Hand-worked: max 5a + 4b + c with 6a + 4b + c <= 24, a + 2b <= 6, c <= 2.5,
// a and b whole: a = 3, b = 1, c = 2 (objective 21). With a and b fixed the
// LP gives c its dual values: capacity 1, the pair row 0, c's bound 0.
dvar int+ a;
dvar int+ b;
dvar float+ c in 0..2.5;
maximize 5*a + 4*b + c;
subject to {
  capacity: 6*a + 4*b + c <= 24;
  pair: a + 2*b <= 6;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("mip ", vorax.getObjValue(), " nodes ", vorax.getNnodes() >= 0, " mip ", vorax.isMIP());
  writeln("coefficient ", vorax.getCoef(thisKalModel.capacity, thisKalModel.b));
  writeln("fixed ", vorax.solveFixed(), " ", vorax.getObjValue(), " dual ", vorax.getDual(thisKalModel.capacity), " ",
          vorax.getDual(thisKalModel.pair), " c ", vorax.getReducedCost(thisKalModel.c));
}
