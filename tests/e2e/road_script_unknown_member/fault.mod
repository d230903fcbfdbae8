int n = 3;
dvar float+ x;
minimize x;
subject to { x >= n; }
main {
  thisKalModel.generate();
  vorax.solve();
  writeln(vorax.noSuchMember());
}
