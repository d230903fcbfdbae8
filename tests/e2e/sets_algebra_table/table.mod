// Set algebra in the three orders: sorted, reversed and as given, on sets
// known now and on sets known per index.
sorted {int} A = {1, 2, 3};
sorted {int} B = {4, 5};
sorted {int} AB = A union B;
sorted {int} BA = B union A;
sorted {int} Shared = {1, 3} union {3, 5};
int big = maxint;
sorted {int} Wide = {big} union {-1};
reversed {int} Down = {9, 8} union {3, 1};
reversed {int} DownToo = {3, 1} union {9, 8};
sorted {int} Mixed = A union {7, 0, 3};
sorted {int} Empty = A inter {};
sorted {int} Apart = {1, 2} inter {5, 6};
sorted {int} ApartToo = {5, 6} inter {1, 2};
reversed {int} R = {6, 4, 2};
sorted {int} Across = R inter {2, 3, 4};
sorted {int} Less = {5, 1, 3} diff {3};
reversed {int} Odd = {1, 2} symdiff {2, 3};
{int} AsGiven = {5, 1, 3} union {0, 1};
{float} F = {0.3, 0.1 + 0.2};
int floats = card(F);
sorted {string} Words = {"banana", "apple"} union {"cherry"};
reversed {string} Back = {"banana", "apple"} symdiff {"apple", "date"};
{int} Per[1..2] = [{3, 1}, {2, 4}];
sorted {int} PerUnion[i in 1..2] = Per[i] union {0};
reversed {int} PerDiff[i in 1..2] = (Per[1] union Per[2]) diff Per[i];
int cards[i in 1..2] = card(Per[i] symdiff {1, 2});
int ends[i in 1..2] = first(PerUnion[i]) + 10 * last(PerDiff[i]) + 100 * ord(PerUnion[i], 4 - i);
execute {
  writeln(AB, " ", BA, " ", Shared, " ", Wide);
  writeln(Down, " ", DownToo, " ", Mixed);
  writeln(Empty, " ", Apart, " ", ApartToo, " ", Across);
  writeln(Less, " ", Odd, " ", AsGiven, " ", floats);
  writeln(Words, " ", Back);
  writeln(PerUnion, " ", PerDiff, " ", cards, " ", ends);
}
