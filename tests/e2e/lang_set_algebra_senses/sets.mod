// Set algebra in each sense: scalar declarations and arrays of sets.
{int} A = {5, 1, 3};
{int} B = {3, 9, 2};
sorted {int} SA = {5, 1, 3};
sorted {int} SB = {3, 9, 2};
sorted {int} U = A union B;
reversed {int} R = A union B;
sorted {int} I = SA inter SB;
reversed {int} D = A diff B;
sorted {int} X = A symdiff B;
{int} PU = A union B;
sorted {string} SU = {"pear", "apple"} union {"fig", "apple"};
reversed {string} SR = {"pear", "apple"} symdiff {"fig", "apple"};
sorted {float} FU = {0.5, 2.5} union {1.5, 0.5};
range r = 1..3;
{int} K[i in r] = {i, i+1} union {i * 10};
sorted {int} SK[i in r] = {i * 10} union {i, i+1};
reversed {int} RK[i in r] = SA inter {i, 5, 3};
sorted {string} Fruit = {"pear", "kiwi", "apple"};
reversed {string} Common[i in r] = Fruit inter {"kiwi", "pear", item(Fruit, i - 1)};
{float} Unsorted = {2.5, 0.5} symdiff {0.5, 9.0};
execute { writeln(U); writeln(R); writeln(I); writeln(D); writeln(X); writeln(PU); writeln(SU); writeln(SR); writeln(FU); writeln(K); writeln(SK); writeln(RK); writeln(Common); writeln(Unsorted); }
