// A script syntax error on a later line of a block is located at its own column.
int n = 3;
execute {
  writeln(n);
  var x = ;
}
