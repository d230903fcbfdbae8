% Graph colouring with as few colours as possible.
int: V;
int: E;
array[1..E] of int: from;
array[1..E] of int: to;
array[1..V] of var 0..V - 1: x;
constraint forall(e in 1..E)(x[from[e]] != x[to[e]]);
var int: objective = max(x);
solve minimize objective;
output ["objective = \(objective)\n"];
