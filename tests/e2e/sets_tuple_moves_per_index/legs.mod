// First, last, item, ord and moves over tuple sets known only per index, in
// the order of their declaration: T as given, ST sorted.
tuple P { int a; string s; }
{P} T[1..2] = [{<3, "x">, <1, "y">}, {<5, "z">, <2, "w">, <4, "v">}];
sorted {P} ST[i in 1..2] = T[i];

dvar int x[1..2] in 0..1000;
dvar int y[1..2] in 0..1000;

minimize sum(i in 1..2) (x[i] + y[i]);

subject to {
  forall(i in 1..2)
    x[i] >= first(T[i]).a + 10 * last(ST[i]).a + 100 * item(T[i], 1).a;
  forall(i in 1..2, t in T[i]: t != last(T[i]))
    y[i] >= 10 * next(T[i], t).a + ord(T[i], t);
  forall(i in 1..2, t in ST[i])
    y[i] >= prevc(ST[i], t).a + 100 * ord(ST[i], t);
}

execute {
  writeln(ST);
  writeln(x, " ", y);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
