// An index outside an array met in a sum while the model is generated is
// reported at the sum, in the objective as in a constraint.
range Items = 1..3;
float price[1..2] = [4, 5];
dvar float+ buy[Items];
minimize sum(i in Items) price[i] * buy[i];
subject to {
  forall(i in Items) buy[i] >= 1;
}
