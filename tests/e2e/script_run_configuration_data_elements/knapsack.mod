// A knapsack read once from a data file, then solved again from data kept in
// memory: changed copies of the first instance's data and data built by the script.
int n = ...;
float cap = ...;
string label = ...;
{string} Items = ...;
float w[Items] = ...;
dvar float+ take[Items] in 0..1;
maximize sum(i in Items) w[i] * take[i];
subject to { sum(i in Items) take[i] <= n; sum(i in Items) w[i] * take[i] <= cap; }
