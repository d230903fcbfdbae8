// A command-line definition must name an element of the model.
{int} Sizes = {1, 2};
int lot = 3;
execute { writeln(lot, " ", Sizes); }
