// Every solution of float comparisons over integer variables, counted
// through a search: products, quotients and absolute values compared.
using CP;
dvar int x in 0..10;
dvar int y in 0..5;
subject to {
  2.5 * x <= 11;
  x * 0.25 + y * 0.5 >= 2;
  abs(x - 2.5) >= 1.5;
  x / 2 != y;
}
main {
  cp.param.LogVerbosity = "Quiet";
  cp.param.Workers = 1;
  cp.param.SearchType = "DepthFirst";
  var m = thisKalModel;
  m.generate();
  cp.startNewSearch();
  var n = 0;
  while (cp.next()) {
    n++;
    writeln(m.x, " ", m.y);
  }
  cp.endSearch();
  writeln(n, " solutions");
}
