// Production over periods: built-ins over values decide the data of the rows.
{int} Periods = ...;
{int} Holidays = ...;
{string} Lines = ...;
{string} Closed = ...;
float trend[Periods] = ...;

// Periods worked: every period that is not a holiday.
{int} Worked = Periods diff Holidays;
int nbWorked = card(Worked);

dvar float+ make[Lines][Periods];
dvar float+ stock[Periods];

minimize sum(l in Lines, p in Periods) make[l][p] + sum(p in Periods) 0.5 * stock[p];

subject to {
  // Demand grows with the absolute trend, rounded down, plus a fraction.
  forall(p in Periods : p != first(Periods))
    demand: sum(l in Lines) make[l][p] + stock[prev(Periods, p)] >= floor(abs(trend[p])) + frac(trend[p]) + stock[p];
  start: sum(l in Lines) make[l][first(Periods)] >= floor(abs(trend[first(Periods)])) + frac(trend[first(Periods)]) + stock[first(Periods)];
  // Closed lines and holidays make nothing.
  forall(l in Lines, p in Periods : l in Closed || p in Holidays)
    idle: make[l][p] == 0;
  // A line never makes more than ten in one period.
  forall(l in Lines : l not in Closed, p in Periods)
    cap: make[l][p] <= 10;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("worked periods = ", thisKalModel.nbWorked);
    writeln("cost = ", vorax.getObjValue());
    for (var p in thisKalModel.Periods)
      writeln("period ", p, ": stock ", thisKalModel.stock[p]);
  }
}
