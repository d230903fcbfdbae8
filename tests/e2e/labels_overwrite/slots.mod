// Every iteration assigns the same item of the constraint array: the second
// assignment is refused where the assigning constraint stands.
{string} Rooms = {"east", "west"};
range Slots = 1..3;
dvar float+ use[Rooms][Slots];
constraint booked[Rooms];

minimize sum(r in Rooms, s in Slots) use[r][s];

subject to {
  forall(r in Rooms, s in Slots)
    booked[r] = use[r][s] >= s;
}
