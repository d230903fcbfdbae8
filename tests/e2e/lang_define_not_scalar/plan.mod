// Only scalar elements can be given on the command line.
{int} Sizes = {1, 2};
int lot = 3;
execute { writeln(lot, " ", Sizes); }
