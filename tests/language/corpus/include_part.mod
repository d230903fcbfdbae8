// Shared declarations for include_main.mod.
range Items = 1..3;
float price[Items] = [1.0, 2.5, 4.0];
float stock[Items] = [10, 20, 30];
