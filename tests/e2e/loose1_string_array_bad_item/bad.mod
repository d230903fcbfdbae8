// A string array item that is not in the index set of the variable array.
{string} People = {"ann", "bob"};
string nm[1..3] = ["bob", "zed", "ann"];
dvar float+ x[People] in 0..10;
dvar float+ t;
maximize t + sum(i in 1..3: nm[i] != "bob") 2 * x[nm[i]];
subject to {
  forall(i in 1..3) x[nm[i]] <= i;
  t <= 1;
}
