// A script reads a data element built from a per-instance string function
// before it generates a model whose constraints use a conditional: both
// kinds of nodes must stay known to the generation.
{string} Cities = {"A", "B"};
{string} Next[Cities] = [{"B", "A"}, {"A"}];
string label[c in Cities] = itoa(ord(Cities, c));
dvar int+ x[Cities] in 0..10;
minimize sum(c in Cities) x[c];
subject to {
  forall(c in Cities) x[c] >= (itoa(card(Next[c])) == "2" ? 7 : 0);
}
main {
  writeln(thisKalModel.label);
  thisKalModel.generate();
  if (vorax.solve()) writeln("cost = ", vorax.getObjValue(), " x = ", thisKalModel.x);
}
