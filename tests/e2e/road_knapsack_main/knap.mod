// Pack the most valuable items into a bag of limited weight.
int NbItems = ...;
range Items = 1..NbItems;
int Value[Items] = ...;
int Weight[Items] = ...;
int Capacity = ...;

dvar boolean Take[Items];

maximize sum(i in Items) Value[i] * Take[i];

subject to {
  weight: sum(i in Items) Weight[i] * Take[i] <= Capacity;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("value = ", vorax.getObjValue());
    for (var i in thisKalModel.Items)
      if (thisKalModel.Take[i] > 0.5) writeln("take item ", i);
  }
}
