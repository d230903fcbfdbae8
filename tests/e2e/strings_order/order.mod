// Strings in byte order: capitals come before small letters, so Banana is
// the first item, and only cherry and date are at or after "b".
{string} Items = {"apple", "Banana", "cherry", "date"};

dvar int x[Items] in 0..10;

// the rank of each item: how many items are at or before it
int rank[s in Items] = sum(t in Items: t <= s) 1;
int lower = sum(s in Items: s < "b") 1;

maximize sum(s in Items) x[s];
subject to {
  forall(s in Items, t in Items: s < t)
    rising: x[s] + 1 <= x[t];
  cap: sum(s in Items: s >= "b") x[s] <= 9;
  forall(s in Items: s > "cherry")
    last: x[s] >= 5;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("total = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var s in thisKalModel.Items)
      writeln(s, " rank ", thisKalModel.rank[s], " x ", thisKalModel.x[s]);
    writeln("before b: ", thisKalModel.lower);
  }
}
