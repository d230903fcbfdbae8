\Problem name: routes

Minimize
 obj: + 2 ship({"Mill","Avon",5,2}) + 3 ship({"Mill","Brook",7,3}) + 1 ship({"Farm","Avon",4,1})
Subject To
 ctCap({"Mill","Avon",5,2}): + 1 ship({"Mill","Avon",5,2}) <= 5
 ctCap({"Mill","Brook",7,3}): + 1 ship({"Mill","Brook",7,3}) <= 7
 ctCap({"Farm","Avon",4,1}): + 1 ship({"Farm","Avon",4,1}) <= 4
 ctNeed("Avon"): + 1 ship({"Mill","Avon",5,2}) + 1 ship({"Farm","Avon",4,1}) >= 6
 ctNeed("Brook"): + 1 ship({"Mill","Brook",7,3}) >= 3
Bounds
End
