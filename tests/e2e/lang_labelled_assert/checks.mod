// Assertions may carry a label: the label names the failing one.
range Items = 1..3;
int weight[Items] = [1, 2, 3];
assert positive: forall(i in Items) weight[i] >= 1;
assert heavy: forall(i in Items) weight[i] >= 2;
execute { writeln("checked"); }
