\Problem name: arcs

Minimize
 obj: + 3 use({"a","b",3}) + 5 use({"b","c",5}) + 2 use({"c","a",2})
Subject To
 c1: + 1 use({"a","b",3}) >= 1
 c2: + 1 use({"c","a",2}) >= 2
 c3: + 1 use({"a","b",3}) >= 3
 c4: + 8 use({"a","b",3}) >= 1
 c5: + 1 use({"b","c",5}) >= 4
 c6: + 1 use({"c","a",2}) >= 8
Bounds
End
