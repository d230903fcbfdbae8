// Rows added by the script between solves: an empty range gets its
// coefficients from setCoef and the next solve obeys it.
dvar float+ x;
dvar float+ y;
maximize x + 2*y;
subject to {
  room: x + y <= 10;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("first ", vorax.getObjValue());
  var r = vorax.addRange(-1e20, 4);
  vorax.setCoef(r, thisKalModel.y, 1);
  vorax.solve();
  writeln("second ", vorax.getObjValue(), " y ", thisKalModel.y.solutionValue, " coef ", vorax.getCoef(r, thisKalModel.y));
  var s = vorax.addRange(3, 3);
  vorax.setCoef(s, thisKalModel.x, 2);
  vorax.solve();
  writeln("third ", vorax.getObjValue(), " x ", thisKalModel.x.solutionValue);
}
