\Problem name: ranges
\Ranged rows use Rg columns

Minimize
 obj: + 2 extra + 1 staff(1) + 1 staff(2) + 1 staff(3)
Subject To
 cover(1): + 1 extra + 1 staff(1) - 1 Rgcover(1) = 2
 cover(2): + 1 extra + 1 staff(2) - 1 Rgcover(2) = 4
 cover(3): + 1 extra + 1 staff(3) - 1 Rgcover(3) = 3
 spread(1): - 1 extra + 1 staff(1) - 1 Rgspread(1) = 1
 spread(2): - 1 extra + 1 staff(2) - 1 Rgspread(2) = 3
 spread(3): - 1 extra + 1 staff(3) - 1 Rgspread(3) = 2
Bounds
 0 <= Rgcover(1) <= 3
 0 <= Rgcover(2) <= 2
 0 <= Rgcover(3) <= 5
 0 <= Rgspread(1) <= 5
 0 <= Rgspread(2) <= 4
 0 <= Rgspread(3) <= 7
End
