// A global constraint of the constraint engine in a model without "using CP;".
range Tiles = 1..3;
dvar int colour[Tiles] in 1..3;
minimize sum(t in Tiles) colour[t];
subject to {
  allDifferent(colour);
}
