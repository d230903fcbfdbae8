// An unknown name inside a longer expression is reported on the name itself.
int a = 2;
int y = a + w;
int z = 3 * (a - v) + 1;
