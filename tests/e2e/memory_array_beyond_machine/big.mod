// An array no machine can hold fails at once with the memory message.
range R = 1..4000000000000;
int a[i in R] = i;
execute { writeln(a[1]); }
