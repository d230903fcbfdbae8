// An intersection over no set at all has no value.
{int} None = {};
{int} A[1..2] = [{1, 2}, {2}];
{int} Both = inter(i in 1..2) A[i];
{int} Nothing = inter(i in None) A[i];
{int} Empty = union(i in None) A[i];
execute {
  writeln("Both ", Both);
  writeln("Empty ", Empty);
  writeln("Nothing ", Nothing);
}
