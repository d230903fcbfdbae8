// An item computed from the index value that divides by zero is located.
tuple P { int a; int b; }
{P} Z = {<i, 10 div (i - 2)> | i in 1..3};
main { thisKalModel.generate(); writeln(thisKalModel.Z); }
