\Problem name: zero

Minimize
 obj: + 1 x(1) + 2 x(3) + 0 x(2)
Subject To
 ct: + 1 x(1) + 2 x(3) >= 1
 cap: + 1 x(3) - 1 x(2) <= 4
Bounds
End
