\Problem name: rota

Minimize
 obj: + 1 work("Ann")(1) + 1 work("Ann")(2) + 1 work("Ann")(3) + 1 work("Bob")(1) + 1 work("Bob")(2) + 1 work("Bob")(3) + 2 extra("Ann") + 2 extra("Bob")
Subject To
 cover(1): + 1 work("Ann")(1) + 1 work("Bob")(1) >= 1
 cover(2): + 1 work("Ann")(2) + 1 work("Bob")(2) >= 2
 cover(3): + 1 work("Ann")(3) + 1 work("Bob")(3) >= 1
 rest("Ann")(1): + 1 work("Ann")(1) <= 1
 rest("Ann")(2): + 1 work("Ann")(2) <= 1
 rest("Ann")(3): + 1 work("Ann")(3) <= 1
 rest("Bob")(1): + 1 work("Bob")(1) <= 1
 rest("Bob")(2): + 1 work("Bob")(2) <= 1
 rest("Bob")(3): + 1 work("Bob")(3) <= 1
 overtime("Ann"): + 1 work("Ann")(1) + 1 work("Ann")(2) + 1 work("Ann")(3) - 1 extra("Ann") <= 2
 overtime("Bob"): + 1 work("Bob")(1) + 1 work("Bob")(2) + 1 work("Bob")(3) - 1 extra("Bob") <= 2
Bounds
End
