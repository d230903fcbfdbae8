// Only the conflict display is asked for: a feasible model has none to show
// and the relaxation block stays out.
execute {
  thisKalModel.settings.run_displayConflicts = true;
}
dvar int+ n;
minimize n;
subject to {
  least: n >= 2;
  most: n <= 7;
}
