// Slices of a tuple set by two fields of each kind, asked again and again.
tuple Arc { string o; string d; int k; float w; }
{Arc} Arcs = {<"a","b",1,1.5>, <"a","b",2,2.5>, <"b","c",1,0.5>, <"a","c",1,3.0>};
{string} N = {"a","b","c"};
int cnt[o in N][d in N] = card({x | x in Arcs : x.o == o && x.d == d});
float wsum[o in N][k in 1..2] = sum(x in Arcs : x.o == o && x.k == k) x.w;
float wk[o in N][w in {0.5, 1.5, 2.5}] = sum(x in Arcs : x.o == o && x.w == w) x.k;
execute { writeln(cnt); writeln(wsum); writeln(wk); }
