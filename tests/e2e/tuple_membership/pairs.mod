// Membership of tuples built from a generator's cells, in filters,
// comprehensions, initialisers, constraints and asserts.
tuple P { int a; int b; }
{P} S = {<1,2>, <2,1>, <3,4>, <4,4>};
{P} Sym = {p | p in S : <p.b, p.a> in S};
{P} NoSym = {p | p in S : <p.b, p.a> not in S};
int n = card({p | p in S : <p.b, p.a> in S});
assert forall(p in Sym) <p.b, p.a> in S;
assert <1, 3> not in S;
dvar int x[S] in 0..10;
maximize sum(p in S) x[p];
subject to {
  forall(p in S : <p.b, p.a> not in S) x[p] <= 3;
  forall(p in S : <p.b, p.a> in S) x[p] <= 5;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  writeln(thisKalModel.Sym, " ", thisKalModel.NoSym, " ", thisKalModel.n);
  for (var p in thisKalModel.S) writeln(p.a, " ", p.b, " ", thisKalModel.x[p].solutionValue);
}
