// The distance of an area to its target is the absolute value of a product
// of two decision variables: no linear form exists for the MIP.
dvar float w in 1..4;
dvar float h in 1..4;

minimize abs(w * h - 10);

subject to {
  w + h <= 6;
}
