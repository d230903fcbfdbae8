tuple t { int a; string b; }
sorted {t} C = ...;
int w[C] = ...;
{t} Big = {c | c in C : w[c] >= 20};
float firstW = w[first(C)];
int k = w[<3, "a">];
execute {
  writeln(C);
  writeln(w);
  writeln(Big);
  writeln(firstW, " ", k);
}
dvar float+ x[C];
maximize sum(<a, b> in C) (a + w[<a, b>]) * x[<a, b>];
subject to {
  forall(c in C) x[c] <= ord(C, first(C)) + 1;
  x[next(C, first(C))] <= 0.5;
}
main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("objective = ", vorax.getObjValue());
  for (var c in thisKalModel.C) write(c.a, c.b, "=", thisKalModel.w[c], " ");
  writeln();
}
