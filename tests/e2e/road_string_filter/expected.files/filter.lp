\Problem name: filter

Minimize
 obj: + 1 y("a") + 2 y("b") + 0 y("x")
Subject To
 c1: + 1 y("a") >= 1
 c2: + 1 y("x") >= 1
Bounds
End
