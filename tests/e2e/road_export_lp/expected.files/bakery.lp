\Problem name: lp

Maximize
 obj: + 3 Bake(1) + 5 Bake(2)
Subject To
 c1: + 2 Bake(1) + 4 Bake(2) <= 100
 c2: + 1 Bake(1) + 3 Bake(2) <= 60
 c3: + 1 Bake(1) <= 40
 c4: + 1 Bake(2) <= 40
Bounds
End
