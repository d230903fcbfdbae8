// Moving past the end of a set known per index stops with its own message.
{int} S[1..2] = [{1, 2}, {3, 4}];
dvar float+ x[1..4];
minimize sum(j in 1..4) x[j];
subject to {
  forall(i in 1..2, j in S[i]) x[next(S[i], j)] >= 1;
}
