// rand(n) draws a whole number in [0, n), rand() one below 2^53 - 1.
range Trials = 1..6;
int die[t in Trials] = 1 + rand(6);
int inRange = sum(t in Trials : die[t] >= 1 && die[t] <= 6) 1;
int big = rand();
int seed = srand(-7);
execute {
  writeln("in range ", inRange, " of ", Trials.size);
  writeln("big is whole and not negative ", big >= 0);
  writeln("seed ", seed);
}
