sorted {int} A[1..2] = ...;
reversed {string} B[1..2] = ...;
{int} U = {3, 1};
sorted {int} V = U union {2};
reversed {int} W = {i * 2 | i in U};
tuple t { int a; }
{t} P = {<5>, <2>};
sorted {t} Q = P union {<4>};
int f = first(Q).a;
string l = last(B[1]);
execute { writeln(A); writeln(B); writeln(V); writeln(W); writeln(Q); writeln(f, " ", l); }
