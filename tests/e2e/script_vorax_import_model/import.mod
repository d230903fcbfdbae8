// A problem written to a file, the solver cleared, and the file imported
// back: the imported model solves to the same optimum.
dvar int a in 0..10;
dvar int b in 0..10;
dvar float c in 0..4;
maximize 5*a + 4*b + c;
subject to {
  r1: 6*a + 4*b <= 24;
  r2: a + 2*b + c <= 6;
}
main {
  thisKalModel.generate();
  vorax.exportModel("written.lp");
  vorax.solve();
  writeln("generated ", vorax.getObjValue());
  vorax.clearModel();
  vorax.importModel("written.lp");
  writeln("imported ", vorax.getNcols(), " columns, ", vorax.getNrows(), " rows, integer ", vorax.isMIP());
  vorax.solve();
  writeln("imported ", vorax.getObjValue());
  vorax.importModel("missing.lp");
}
