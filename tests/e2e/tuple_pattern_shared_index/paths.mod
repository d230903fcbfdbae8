// A component index named again in a later tuple pattern of the same
// iteration tests the value bound by the first: paths of two arcs.
tuple Arc { int i; int j; }
{Arc} E = {<1,2>, <2,3>, <2,4>, <3,1>, <4,2>};
int n = sum(<i, j> in E, <j, k> in E) 1;
{Arc} Two = {<i, k> | <i, j> in E, <j, k> in E};
execute { writeln(n, " ", Two); }
