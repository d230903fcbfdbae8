// Data read from a data file, and data given inline.
int nbItems = ...;
float capacity = ...;
string title = "warehouse \"north\"";
float weights[1..nbItems] = ...;
int fixedCost = 120;
float rate = 1.5e-2;
float big = infinity;
int largest = maxint;
int verbose = 0;
{string} cities = ...;
{string} hubs = {"Lyon", "Porto", "Tallinn"};
float distance[cities][cities] = ...;
