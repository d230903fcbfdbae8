// A count read from a string that is no number stops the generation with
// its own message, not an internal error.
{string} Counts = {"3", "x7"};
dvar float+ z[Counts];
minimize sum(c in Counts) z[c];
subject to {
  forall(c in Counts)
    least: z[c] >= intValue(c);
}
