// A float quotient by a zero the data give, in a row: reported where it is
// written instead of an index out of scope.
range Tanks = 1..3;
float width[Tanks] = [2, 0, 4];
dvar float+ level[Tanks];
minimize sum(t in Tanks) level[t];
subject to {
  forall(t in Tanks) fill: level[t] >= 8 / width[t];
}
