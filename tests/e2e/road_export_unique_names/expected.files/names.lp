\Problem name: names

Minimize
 obj: + 1 x + 1 y
Subject To
 c2: + 1 x + 1 y >= 1
 c2_1: + 1 x - 1 y <= 3
 c3: + 1 x >= 0.5
Bounds
End
