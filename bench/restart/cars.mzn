% Car sequencing as optimisation: classes with demands on a line; the
% overload of every option window is minimised.
int: n;
int: K;
int: O;
array[1..K] of int: demand;
array[1..O] of int: num;
array[1..O] of int: den;
array[1..O, 1..K] of 0..1: req;
array[1..n] of var 1..K: car;
constraint forall(k in 1..K)(sum(p in 1..n)(bool2int(car[p] = k)) = demand[k]);
var int: objective = sum(o in 1..O, p in 1..n - den[o] + 1)
  (max(0, sum(q in p..p + den[o] - 1)(req[o, car[q]]) - num[o]));
solve minimize objective;
output ["objective = \(objective)\n"];
