// A small production model used by the command-line cases.
range Products = 1..2;
float profit[Products] = ...;
dvar float+ make[Products];
maximize sum(p in Products) profit[p] * make[p];
subject to {
  capacity: sum(p in Products) make[p] <= 10;
}
