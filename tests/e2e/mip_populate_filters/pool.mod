// Populate with a range filter, then with the pool's gap closed.
dvar boolean x[1..4];
maximize sum(i in 1..4) x[i];
subject to {
  pick: sum(i in 1..4) x[i] <= 2;
}
main {
  thisKalModel.generate();
  var m = thisKalModel;
  // at most one of x[1] and x[2]
  vorax.addRangeFilter(-10, 1, new Array(m.x[1], m.x[2]), new Array(1, 1), "oneOfFirstTwo");
  writeln("filters: ", vorax.getNfilters());
  var ok = vorax.populate();
  writeln("populate: ", ok, ", status ", vorax.status, ", pool ", vorax.getSolnPoolNsolns(),
          ", mean ", vorax.getSolnPoolMeanObjValue(), ", best ", vorax.getObjValue());
  vorax.writeFilters("pool.flt");
  // only the optima stay
  vorax.mip_pool_absgap = 0;
  ok = vorax.populate();
  writeln("populate: ", ok, ", status ", vorax.status, ", pool ", vorax.getSolnPoolNsolns(),
          ", mean ", vorax.getSolnPoolMeanObjValue());
  vorax.mip_limits_populate = 3;
  writeln("limit: ", vorax.mip_limits_populate);
}
