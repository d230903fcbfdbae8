// Writing the problem after a solve keeps the solution readable.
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
  writeln("before: ", vorax.getObjValue());
  vorax.exportModel("export.lp");
  writeln("after: ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln("x = ", thisKalModel.x.solutionValue, ", dual of c1 = ", thisKalModel.c1.dual);
}
