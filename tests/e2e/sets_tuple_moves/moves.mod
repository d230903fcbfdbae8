// Moves over tuple sets kept in an order of their own, from tuples written in
// the model: the ends of sorted and reversed sets are theirs, not the data's.
tuple P { int a; string b; }
{P} T1 = {<3, "x">, <1, "y">, <2, "z">};
{P} T2 = {<2, "z">, <4, "w">};
sorted {P} ST = {<3, "x">, <1, "y">, <2, "z">};
reversed {P} RT = {<3, "x">, <1, "y">, <2, "z">};
P f = first(ST);
P l = last(ST);
P rf = first(RT);
P rl = last(RT);
P nx = next(T1, <1, "y">);
P pv = prev(ST, <3, "x">);
P nc = nextc(RT, <1, "y">);
P pc = prevc(T1, <3, "x">);
P it = item(ST, 1);
int o = ord(T1, <2, "z">);
int os = ord(ST, <2, "z">);
{P} U = T1 union T2;
{P} I = T1 inter T2;
{P} D = T1 diff T2;
{P} X = T1 symdiff T2;

execute {
  writeln(U, I, D, X);
  writeln(ST, RT);
  writeln(f, l, rf, rl);
  writeln(nx, pv, nc, pc, it, " ", o, " ", os);
}
