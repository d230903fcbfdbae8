\Problem name: legs

Minimize
 obj: + 1 load({{"Avon",1},"T1"}) + 1 load({{"Brook",2},"T2"})
Subject To
 least("Avon")(1)("T1"): + 1 load({{"Avon",1},"T1"}) >= 1
 least("Brook")(2)("T2"): + 1 load({{"Brook",2},"T2"}) >= 2
Bounds
End
