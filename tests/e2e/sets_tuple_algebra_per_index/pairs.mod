// Tuple-set algebra, membership and counts over tuple sets known only per
// index, inside constraints.
tuple P { int a; string s; }
{P} T[1..2] = [{<3, "x">, <1, "y">}, {<3, "x">, <2, "w">}];

dvar int x[1..2] in 0..1000;

minimize sum(i in 1..2) x[i];

subject to {
  forall(i in 1..2)
    x[i] >= card(T[i] union T[3 - i]) + 10 * card(T[i] inter T[3 - i]) + 100 * card(T[i] diff T[3 - i]);
  forall(i in 1..2, t in T[i] symdiff T[3 - i])
    x[i] >= 200 + t.a;
  forall(i in 1..2: <3, "x"> in T[i])
    x[i] >= 1;
  forall(i in 1..2: <2, "w"> not in T[i])
    x[i] >= 300;
  forall(i in 1..2)
    x[i] >= 100 * card({t | t in T[i]: t.a > 1});
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
