\Problem name: m

Minimize
 obj: + 3 Make("bolts") + 2 Make("nuts") + 7 Make("gears")
Subject To
 c1: + 1 Make("bolts") >= 10
 c2: + 1 Make("nuts") >= 20
 c3: + 1 Make("gears") >= 5
 c4: + 1 Make("bolts") + 0.5 Make("nuts") + 3 Make("gears") <= 100
 c5: + 2 Make("bolts") + 1 Make("nuts") + 4 Make("gears") <= 120
 c6: + 1 Make("gears") <= 50
Bounds
End
