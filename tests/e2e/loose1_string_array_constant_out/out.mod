// Constant indexes outside a string array.
{string} People = {"ann", "bob"};
string nm[1..2] = ["bob", "ann"];
string grid[1..2][1..2] = [["ann", "bob"], ["bob", "ann"]];
dvar float+ x[People] in 0..10;
maximize sum(p in People) x[p];
subject to {
  x[nm[5]] <= 1;
  forall(j in 1..2) x[grid[3][j]] <= 1;
  x[grid[1][0]] <= 1;
}
