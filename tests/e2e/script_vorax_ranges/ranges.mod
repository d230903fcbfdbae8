// Hand-worked: x = 4, y = 0, objective 12; c1 binds with dual 3, c2 has slack 2;
// x stays optimal while its cost is at least 2, y while its cost is at most 3,
// c1's bound may move from 0 to 6 with the same basis (glpsol agrees).
dvar float+ x;
dvar float+ y;
maximize 3*x + 2*y;
subject to {
  c1: x + y <= 4;
  c2: x + 3*y <= 6;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("obj ", vorax.getObjValue(), " iterations ", vorax.getNiterations(), " nodes ", vorax.getNnodes(),
          " nnz ", vorax.getNNZs(), " bin ", vorax.getNbinVars(), " QC ", vorax.isQC(), " QO ", vorax.isQO());
  writeln("duals ", vorax.getDual(thisKalModel.c1), " ", vorax.getDual(thisKalModel.c2),
          " reduced costs ", vorax.getReducedCost(thisKalModel.x), " ", vorax.getReducedCost(thisKalModel.y));
  writeln("activities ", vorax.getAX(thisKalModel.c1), " ", vorax.getAX(thisKalModel.c2));
  var lo = new Array(), hi = new Array();
  var vars = new Array(thisKalModel.x, thisKalModel.y);
  vorax.getObjSA(lo, hi, vars);
  writeln("objective ranges x [", lo[0], ", ", hi[0], "] y [", lo[1], ", ", hi[1], "]");
  vorax.getRHSSA(lo, hi, new Array(thisKalModel.c1, thisKalModel.c2));
  writeln("right-hand side ranges c1 [", lo[0], ", ", hi[0], "] c2 [", lo[1], ", ", hi[1], "]");
  var a = new Array(), b = new Array(), c = new Array(), d = new Array();
  vorax.getBoundSA(a, b, c, d, vars);
  writeln("bound ranges x lb [", a[0], ", ", b[0], "] ub [", c[0], ", ", d[0], "]");
  var rows = new Array(thisKalModel.c1, thisKalModel.c2);
  var slacks = new Array(), duals = new Array(), costs = new Array();
  vorax.getSlacks(slacks, rows);
  vorax.getDuals(duals, rows);
  vorax.getReducedCosts(costs, vars);
  writeln("slacks ", slacks[0], " ", slacks[1], " duals ", duals[0], " ", duals[1], " reduced costs ", costs[0], " ",
          costs[1], " of ", slacks.length + duals.length + costs.length);
  // a wider first constraint between two solves
  writeln("ub ", vorax.getUb(thisKalModel.c1));
  vorax.setUb(thisKalModel.c1, 5);
  writeln("ub ", vorax.getUb(thisKalModel.c1));
  vorax.solve();
  writeln("obj ", vorax.getObjValue());
  vorax.setBounds(thisKalModel.c1, 1, 2);
  vorax.solve();
  writeln("obj ", vorax.getObjValue(), " lb ", vorax.getLb(thisKalModel.c1));
  // a variable has no editable bounds here
  vorax.getLb(thisKalModel.x);
}
