// A small knapsack to tune on.
int n = 6;
range Items = 1..n;
int Value[Items] = [10, 13, 7, 8, 12, 6];
int Weight[Items] = [5, 7, 3, 4, 6, 2];
dvar boolean Take[Items];

maximize sum(i in Items) Value[i] * Take[i];

subject to {
  capacity: sum(i in Items) Weight[i] * Take[i] <= 15;
}
