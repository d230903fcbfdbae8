// Tuple sets written for each index value with items computed from it.
tuple P { int a; int b; }
int n = 5;
{P} M = {<i, i mod 2> | i in 1..n};
{P} H = {<i, n - i> | i in 1..n : i mod 2 == 1};
tuple Q { string s; float v; }
{string} W = {"x", "y"};
{Q} N = {<w, ord(W, w) / 2> | w in W};
main { thisKalModel.generate(); writeln(thisKalModel.M, thisKalModel.H, thisKalModel.N); }
