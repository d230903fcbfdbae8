// More items than the array's index set holds.
{string} S = {"a", "b"};
int v[S] = [1, 2, 3];
float w[1..2][1..2] = [[1, 2], [3, 4], [5, 6]];
execute { writeln(v); }
execute { writeln(w); }
