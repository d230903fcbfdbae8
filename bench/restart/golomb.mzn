% A Golomb ruler of n marks starting at 0: all differences between marks
% distinct, the length minimised.
include "alldifferent.mzn";
int: n;
array[1..n] of var 0..n * n: m;
constraint m[1] = 0;
constraint forall(i in 1..n - 1)(m[i] < m[i + 1]);
array[int] of var int: d = [m[j] - m[i] | i in 1..n, j in i + 1..n];
constraint forall(i in 1..n, j in i + 1..n)(m[j] - m[i] >= (j - i) * (j - i + 1) div 2);
constraint alldifferent(d);
constraint m[2] - m[1] < m[n] - m[n - 1];
var int: objective = m[n];
solve minimize objective;
output ["objective = \(objective)\n"];
