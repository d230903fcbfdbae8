// Export of a quadratic constraint with a cross term and a linear part.
dvar float x in -10..10;
dvar float y in 0..5;

maximize x + y;
subject to {
  ellipse: x*x + 2*x*y + 3*y*y - y <= 8;
  cap: x + 2*y <= 6;
}
