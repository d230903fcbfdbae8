// pack with decision variables where it takes sizes.
using CP;
range Guests = 1..4;
dvar int room[Guests] in 1..4;
dvar int load[1..4] in 0..10;
subject to {
  pack(load, room, room);
}
