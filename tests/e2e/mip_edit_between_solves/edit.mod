// Bounds, coefficients, the objective and parameters changed between solves.
dvar float+ x;
dvar float+ y;
maximize 2 * x + y;
subject to {
  ct: x + y <= 10;
  c2: x <= 6;
}
main {
  thisKalModel.generate();
  var m = thisKalModel;
  vorax.solve();
  writeln("first ", vorax.getObjValue());
  m.ct.UB = 8;
  vorax.solve();
  writeln("UB 8: ", vorax.getObjValue());
  m.ct.setCoef(m.y, 2);
  vorax.solve();
  writeln("coef: ", vorax.getObjValue());
  vorax.setObjCoef(m.y, 5);
  vorax.solve();
  writeln("obj: ", vorax.getObjValue());
  // parameters by their short names
  vorax.tilim = 100;
  vorax.epgap = 0.01;
  writeln("tilim ", vorax.tilim, ", epgap ", vorax.mip_tolerances_mipgap);
  m.ct.setBounds(0, 4);
  m.ct.name = "capacity";
  vorax.solve();
  writeln(m.ct.name, " ", m.ct.LB, "..", m.ct.UB, ": ", vorax.getObjValue());
}
