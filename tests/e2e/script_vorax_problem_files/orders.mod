// A script writes the branching order and the MIP starts of a solve, and
// reads the order back into the solver.
dvar int+ x in 0..5;
dvar int+ y in 0..5;
maximize 3 * x + 2 * y;
subject to { c: x + y <= 4; }
main {
  var m = thisKalModel;
  m.generate();
  vorax.setPriority(m.x, 7);
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  vorax.writeOrder("order.ord");
  vorax.writeParam("params.prm");
  vorax.writeMIPStarts("starts.mst");
  vorax.readOrder("order.ord");
  writeln("priority after reading ", vorax.getPriority(m.x));
}
