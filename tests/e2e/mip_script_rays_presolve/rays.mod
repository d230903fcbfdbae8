// Between solves a script edits the objective, the rows' bounds and
// coefficients, then asks for the unbounded direction, the infeasibility
// proof and the bounds that presolve derives.
dvar float+ x;
dvar float+ y;
dvar float+ z;
maximize x + y;
subject to {
  c1: x + 2*y <= 4;
  c2: 3*x + y <= 6;
  c3: x - z <= 10;
  c4: x <= 10;
}
main {
  var m = thisKalModel;
  m.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue(), " objective coefficient of z ", vorax.getObjCoef(m.z));
  writeln("solved time known ", vorax.getSolvedTime() >= 0, ", objectives solved ", vorax.getMultiObjNsolves());

  // z earns without end along c3
  vorax.setObjCoef(m.z, 1);
  writeln("unbounded solve ", vorax.solve(), " coefficient ", vorax.getObjCoef(m.z));
  var dir = new Array(), along = new Array();
  vorax.getRay(dir, along);
  for (var k = 0; k < dir.length; k++) writeln("  ray ", along[k].name, " ", dir[k] > 0 ? "up" : "down");
  vorax.getRay(null, null);
  vorax.setObjCoef(m.z, 0);

  // 13 <= x + 2y cannot meet 3x + y <= 6
  var lo = new Array(), hi = new Array();
  lo[0] = 13; hi[0] = 20;
  vorax.setArrayBounds(new Array(m.c1), lo, hi);
  writeln("infeasible solve ", vorax.solve());
  var rows = new Array(), mult = new Array();
  var proof = vorax.dualFarkas(rows, mult);
  writeln("proof positive ", proof > 0, " over ", rows.length, " rows");
  for (var k = 0; k < rows.length; k++)
    if (mult[k] != 0) writeln("  ", rows[k].name, " ", mult[k] > 0 ? "lower end" : "upper end");

  // back to c1 <= 4, then 5x + 2y <= 4 in place of x + 2y <= 4
  var ub = new Array();
  ub[0] = 4;
  lo[0] = -Infinity;
  vorax.setArrayLbs(new Array(m.c1), lo);
  vorax.setArrayUbs(new Array(m.c1), ub);
  vorax.solve();
  writeln("restored ", vorax.getObjValue());
  var coefs = new Array();
  coefs[0] = 5;
  vorax.setArrayCoefs(m.c1, new Array(m.x), coefs);
  vorax.solve();
  writeln("after 5x ", vorax.getObjValue(), " x = ", m.x.solutionValue, " y = ", m.y.solutionValue);

  var l = new Array(), u = new Array(), red = new Array();
  vorax.basicPresolve(new Array(m.x, m.y), l, u, new Array(m.c1, m.c2, m.c4), red);
  writeln("presolve x in [", l[0], ", ", u[0], "], y in [", l[1], ", ", u[1], "], redundant ", red[0], red[1], red[2]);
  vorax.basicPresolve(new Array(m.x));

  var inf = new Array();
  vorax.getInfeasibilities(inf, new Array(m.x, m.y));
  writeln("infeasibilities ", inf.length, " ", inf[0], " ", inf[1]);

  // x integer: 5x + 2y <= 4 leaves x = 0
  vorax.conversion(m.x, "QORINT");
  vorax.solve();
  writeln("x integer ", vorax.getObjValue(), " integer columns ", vorax.getNintVars());
}
