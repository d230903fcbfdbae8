\Problem name: ellipse

Maximize
 obj: + 1 x + 1 y
Subject To
 cap: + 1 x + 2 y <= 6
 ellipse: - 1 y + [ + 3 y ^ 2 + 2 y * x + 1 x ^ 2 ] <= 8
Bounds
 -10 <= x <= 10
 0 <= y <= 5
End
