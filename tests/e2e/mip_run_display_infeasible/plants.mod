// The model asks the runner for its relaxation and conflict displays.
// The plants hold 9 but the market needs 12: the conflict is the three
// capacities with the demand (dropping any one of them leaves a feasible
// model), and relaxing the demand to 9 is enough. "small" is no part of it.
execute {
  thisKalModel.settings.run_displayConflicts = true;
  thisKalModel.settings.run_displayRelaxations = true;
}
range Plants = 1..3;
float capacity[Plants] = [2, 3, 4];
dvar float+ ship[Plants];
minimize sum(p in Plants) ship[p];
subject to {
  forall (p in Plants)
    cap: ship[p] <= capacity[p];
  demand: sum(p in Plants) ship[p] >= 12;
  small: ship[1] >= 0.5;
}
