// Solver parameters from a script: by name, by number, and the walk of the changed ones.
dvar int x in 0..10;
maximize x;
subject to { x <= 7; }
main {
  thisKalModel.generate();
  for (var p in vorax) writeln("default changed: ", p);
  vorax.tilim = 50;
  vorax.rootalg = 2;
  vorax.mip_display = 0;
  for (var q in vorax) writeln("changed ", q, " = ", vorax[q]);
  writeln("by number ", vorax.params[1039], " rootalg ", vorax.ROOTALG);
  vorax.params[2009] = 0.05;
  writeln("gap ", vorax.epgap);
  var n = 0;
  for (var r in vorax._all) n++;
  writeln("all ", n > 30);
  vorax.mip_display = 0;
  vorax.tilim = 1e75;
  vorax.rootalg = 0;
  vorax.epgap = 1e-4;
  for (var t in vorax) writeln("still changed ", t);
  vorax.params[99999] = 1;
}
