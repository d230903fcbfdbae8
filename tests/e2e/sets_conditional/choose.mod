// Conditional sets of every item kind, chosen per index, kept sorted by their
// declaration, and walked in foralls; an empty {} branch takes the other's type.
{int} Per[1..3] = [{1, 2}, {2, 3}, {3, 1}];
{int} Cnd[i in 1..3] = (i == 2) ? Per[i] : {};
sorted {int} SC[i in 1..3] = (i >= 2) ? Per[i] : {7, 5};
{float} F[i in 1..2] = (i == 1) ? {2.5, 0.5} : {1.5};
int b = 1;
{int} K = (b == 1) ? {4, 3} : {};
{string} N = {"b", "a"};
{string} M = {"c"};
{string} X = (b == 1) ? M : N;
sorted {string} Y[i in 1..2] = (i == 1) ? N : M;
tuple P { int a; string s; }
{P} TA = {<2, "q">, <1, "p">};
{P} TB = {<5, "z">};
sorted {P} Z[i in 1..2] = (i == 1) ? TA : TB;
{P} W[i in 1..2] = (i == 2) ? TA : {};

dvar int x[1..4] in 0..20;

minimize sum(i in 1..4) x[i];

subject to {
  forall(i in 1..3) x[i] >= card((i <= 2) ? Per[i] union {9} : Per[i]);
  forall(i in 1..3, j in ((i == 3) ? Per[i] : {})) x[i] >= j + 1;
  forall(i in 1..2, s in ((i == 1) ? N : M)) x[i] >= ord(N union M, s) + 1;
  forall(i in 1..2, t in ((i == 2) ? TA : TB)) x[i] >= t.a;
  forall(i in 1..2, s in ((i == 1) ? N : {})) x[4] >= 3;
}

execute {
  writeln(Cnd, SC, F, K);
  writeln(X, Y, Z, W);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
