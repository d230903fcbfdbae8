// Only the guests after the second must sit apart: the filter of the
// collected map leaves guests 1 and 2 free to share a seat. Every seating
// is counted, and so is the number of those where the first two share.
using CP;
range Guests = 1..4;
range Seats = 1..3;
dvar int seat[Guests] in Seats;
subject to {
  allDifferent(all(g in Guests: g > 2) seat[g]);
  seat[1] <= seat[2];
}
main {
  cp.param.LogVerbosity = "Quiet";
  thisKalModel.generate();
  var all = 0;
  var shared = 0;
  cp.startNewSearch();
  while (cp.next()) {
    all++;
    if (thisKalModel.seat[1] == thisKalModel.seat[2]) shared++;
  }
  cp.endSearch();
  writeln(all, " seatings, ", shared, " with guests 1 and 2 together");
}
