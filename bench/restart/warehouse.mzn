% Warehouse location: open warehouses at a fixed cost, each customer
% supplied by one open warehouse within its capacity.
int: W;
int: C;
array[1..W] of int: fixed;
array[1..W] of int: cap;
array[1..C, 1..W] of int: cost;
array[1..W] of var 0..1: open;
array[1..C] of var 1..W: supplier;
constraint forall(c in 1..C)(open[supplier[c]] = 1);
constraint forall(w in 1..W)(sum(c in 1..C)(bool2int(supplier[c] = w)) <= cap[w]);
var int: objective = sum(w in 1..W)(fixed[w] * open[w]) + sum(c in 1..C)(cost[c, supplier[c]]);
solve minimize objective;
output ["objective = \(objective)\n"];
