// Bounds that depend on the index make one ranged row per instance, named by
// its label, in both directions of the chain.
range Shifts = 1..3;
float minStaff[Shifts] = ...;
float maxStaff[Shifts] = ...;
dvar float+ staff[Shifts];
dvar float+ extra;
minimize sum(s in Shifts) staff[s] + 2 * extra;
subject to {
  forall(s in Shifts)
    cover: minStaff[s] <= staff[s] + extra <= maxStaff[s];
  forall(s in Shifts)
    spread: maxStaff[s] + 1 >= staff[s] - extra >= minStaff[s] - 1;
}
