// Arrays of constraints declared up front and filled by forall assignments:
// each row is named by the array item it fills.
{string} Nurses = {"Ann", "Bob"};
range Shifts = 1..3;
int need[Shifts] = [1, 2, 1];

dvar float+ work[Nurses][Shifts];
dvar float+ extra[Nurses];

constraint cover[Shifts];
constraint rest[Nurses][Shifts];
constraint overtime[Nurses];

minimize sum(n in Nurses, s in Shifts) work[n][s] + 2 * sum(n in Nurses) extra[n];

subject to {
  forall(s in Shifts)
    cover[s] = sum(n in Nurses) work[n][s] >= need[s];
  forall(n in Nurses, s in Shifts)
    rest[n][s] = work[n][s] <= 1;
  forall(n in Nurses)
    overtime[n] = sum(s in Shifts) work[n][s] <= 2 + extra[n];
}
