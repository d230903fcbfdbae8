% The numbers 1..n^2 in a square; the deviation of the row and column sums
% from the magic sum is minimised.
include "alldifferent.mzn";
int: n;
int: M = n * (n * n + 1) div 2;
array[1..n, 1..n] of var 1..n * n: m;
constraint alldifferent([m[i, j] | i, j in 1..n]);
var int: objective = sum(r in 1..n)(abs(sum(c in 1..n)(m[r, c]) - M) + abs(sum(c in 1..n)(m[c, r]) - M));
solve minimize objective;
output ["objective = \(objective)\n"];
