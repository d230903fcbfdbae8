// A divisor of zero in the data makes one bound infinite: the solve must say
// there is no solution, not stop the program.
float a[1..4] = [1, 2, 0, 4];
float b[i in 1..4] = 10 / a[i];
dvar float+ x;
minimize x;
subject to {
  c: x >= b[3];
}
main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("solved: ", vorax.getObjValue());
  else writeln("no solution");
}
