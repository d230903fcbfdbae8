int n = 3;
execute SETUP {
  var total = 0;
  for (var i = 1; i <= n; i++) { total += i; }
  writeln("total: ", total, " braces in a string: }");
  /* a comment with a brace } */
}
dvar int+ x;
minimize x;
subject to {
  x >= n;
}
execute {
  writeln(x);
}
main {
  thisKal.generate();
  if (cp.solve()) { writeln("solved"); }
}
