tuple Pair { int a; int b; }
{Pair} pairs = {<1, 2>, <3, 4>};
int k = 3;
int conditional = k > 2 ? 1 : 0;
int nested = k > 5 ? 2 : k > 1 ? 1 : 0;
int implies = ((k > 1) => (k > 0)) ? 1 : 0;
int firstA = first(pairs).a;
int lookup[p in pairs] = p.a + p.b;
float pieceAt = piecewise { 1 -> 2; 3 -> 4; 0 } k;
assert k >= 0;
assert forall(p in pairs) p.a < p.b;
