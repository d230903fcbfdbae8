// A library error inside a script method: reported once, where the script called it.
dvar float+ x;
dvar float+ unused;
maximize x;
subject to {
  cap: x <= 3;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  vorax.setObjCoef(thisKalModel.unused, 2);
  writeln("not reached");
}
