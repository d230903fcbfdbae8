// Tuple patterns as generators and as array subscripts given by key.
tuple Lane { key string src; key string dst; float unitCost; float limit; }
{Lane} Lanes = ...;
dvar float+ x[Lanes];
minimize sum(<s, d, c, l> in Lanes) c * x[<s, d>];
subject to {
  forall(<s, d, c, l> in Lanes) x[<s, d>] >= l / 10;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("obj = ", vorax.getObjValue());
}
