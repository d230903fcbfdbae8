// An assert on tuple membership that does not hold stops the run.
tuple P { int a; int b; }
{P} S = {<1,2>, <2,1>};
assert <1, 2> in S;
assert <2, 2> in S;
