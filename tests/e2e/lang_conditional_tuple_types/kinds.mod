// Branches of a conditional tuple must be of one tuple type.
tuple A { int a; }
tuple B { string b; }
{A} As = {<1>};
{B} Bs = {<"x">};
int n = 3;
A bad = n > 2 ? first(As) : first(Bs);
