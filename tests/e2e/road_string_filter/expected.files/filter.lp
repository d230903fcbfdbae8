\Problem name: filter

Minimize
 obj: + 1 y("a") + 2 y("b") + 0 y("x")
Subject To
 lo("a"): + 1 y("a") >= 1
 lo("x"): + 1 y("x") >= 1
Bounds
End
