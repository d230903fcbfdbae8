// Positions, ends and moves inside sets known only per index: each stage
// has its own ordered set of periods and float levels.
{int} Periods[1..2] = [{1, 2}, {3, 4}];
{float} Levels[1..2] = [{0.5, 1.5}, {2.5}];
dvar float+ x[1..2][1..4];

minimize sum(i in 1..2, j in 1..4) x[i][j];

subject to {
  forall(i in 1..2, j in Periods[i])
    x[i][j] >= ord(Periods[i], j) + 10 * first(Periods[i]) + 100 * last(Levels[i]);
  forall(i in 1..2, j in Periods[i]: j != last(Periods[i]))
    x[i][next(Periods[i], j)] >= x[i][j] + item(Periods[i], 0);
  forall(i in 1..2)
    x[i][1] <= card(Periods[i]) + prevc(Periods[i], first(Periods[i])) + nextc(Levels[i], last(Levels[i]));
}
