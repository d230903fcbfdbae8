{string} S = ...;
int n[S] = ...;
execute { writeln(n); }
