// A quotient whose divisor the data make zero, in a declaration.
int batches = ...;
int perBatch = 12 div (batches - 2);
dvar float+ load;
minimize load;
subject to {
  share: load >= perBatch;
}
