// allDifferent over one variable instead of an array.
using CP;
range Guests = 1..4;
dvar int room[Guests] in 1..4;
subject to {
  allDifferent(room[1]);
}
