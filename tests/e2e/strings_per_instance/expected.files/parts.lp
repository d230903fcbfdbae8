\Problem name: parts

Minimize
 obj: + 1 y("c1") + 1 y("c2") + 1 y("c3") + 1 z({"p1","3"}) + 1 z({"p2","12"}) + 1 z({"p3","2.5"})
Subject To
 byItem(1): + 1 y("c1") >= 7
 byItem(2): + 1 y("c2") >= 14
 byItem(3): + 1 y("c3") >= 21
 byLength("c1"): + 1 y("c1") >= 1
 byLength("c2"): + 1 y("c2") >= 3
 byLength("c3"): + 1 y("c3") >= 1
 byQty({"p1","3"}): + 1 z({"p1","3"}) >= 3
 byQty({"p2","12"}): + 1 z({"p2","12"}) >= 13
 byQty({"p3","2.5"}): + 1 z({"p3","2.5"}) >= 4.5
 whole({"p1","3"}): + 1 z({"p1","3"}) >= 3
 whole({"p2","12"}): + 1 z({"p2","12"}) >= 12
Bounds
End
