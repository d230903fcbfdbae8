int n = ...;
{int} S = ...;
execute { writeln("n = ", n, " S = ", S); }
