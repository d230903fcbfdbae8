int size = 2;
template Block {
  range R = 1..size;
  dvar int+ y[R];
}
dvar int+ z;
minimize z;
