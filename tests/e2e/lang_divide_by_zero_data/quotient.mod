// A remainder whose divisor the data make zero is refused where it is
// written instead of reading as 0.
int batches = ...;
dvar float+ load;
minimize load;
subject to {
  rest: load >= 10 mod (batches - 2);
}
