// A constraint of the model cannot also go to a cut pool.
dvar int x in 0..10;
dvar int y in 0..10;
maximize x + y;
subject to {
  c: x - y <= 8;
}
main {
  thisKalModel.generate();
  vorax.clearUserCuts();
  vorax.clearCuts();
  writeln("solved ", vorax.solve(), " ", vorax.getObjValue());
  vorax.addLazyConstraint(thisKalModel.c);
}
