\Problem name: lp

Maximize
 obj: + 3 Bake(1) + 5 Bake(2)
Subject To
 flour: + 2 Bake(1) + 4 Bake(2) <= 100
 oven: + 1 Bake(1) + 3 Bake(2) <= 60
 cap(1): + 1 Bake(1) <= 40
 cap(2): + 1 Bake(2) <= 40
Bounds
End
