\Problem name: facility

Minimize
 obj: + 400 open(1) + 300 open(2) + 350 open(3) + 500 open(4) + 2 ship(1)(1) + 4 ship(1)(2) + 5 ship(1)(3) + 7 ship(1)(4) + 9 ship(1)(5) + 3 ship(1)(6) + 6 ship(2)(1) + 2 ship(2)(2) + 3 ship(2)(3)
    + 4 ship(2)(4) + 8 ship(2)(5) + 5 ship(2)(6) + 8 ship(3)(1) + 7 ship(3)(2) + 2 ship(3)(3) + 3 ship(3)(4) + 2 ship(3)(5) + 6 ship(3)(6) + 4 ship(4)(1) + 5 ship(4)(2) + 6 ship(4)(3) + 2 ship(4)(4)
    + 3 ship(4)(5) + 4 ship(4)(6)
Subject To
 serve(1): + 1 ship(1)(1) + 1 ship(2)(1) + 1 ship(3)(1) + 1 ship(4)(1) = 20
 serve(2): + 1 ship(1)(2) + 1 ship(2)(2) + 1 ship(3)(2) + 1 ship(4)(2) = 30
 serve(3): + 1 ship(1)(3) + 1 ship(2)(3) + 1 ship(3)(3) + 1 ship(4)(3) = 25
 serve(4): + 1 ship(1)(4) + 1 ship(2)(4) + 1 ship(3)(4) + 1 ship(4)(4) = 15
 serve(5): + 1 ship(1)(5) + 1 ship(2)(5) + 1 ship(3)(5) + 1 ship(4)(5) = 35
 serve(6): + 1 ship(1)(6) + 1 ship(2)(6) + 1 ship(3)(6) + 1 ship(4)(6) = 10
 cap(1): - 100 open(1) + 1 ship(1)(1) + 1 ship(1)(2) + 1 ship(1)(3) + 1 ship(1)(4) + 1 ship(1)(5) + 1 ship(1)(6) <= 0
 cap(2): - 70 open(2) + 1 ship(2)(1) + 1 ship(2)(2) + 1 ship(2)(3) + 1 ship(2)(4) + 1 ship(2)(5) + 1 ship(2)(6) <= 0
 cap(3): - 80 open(3) + 1 ship(3)(1) + 1 ship(3)(2) + 1 ship(3)(3) + 1 ship(3)(4) + 1 ship(3)(5) + 1 ship(3)(6) <= 0
 cap(4): - 150 open(4) + 1 ship(4)(1) + 1 ship(4)(2) + 1 ship(4)(3) + 1 ship(4)(4) + 1 ship(4)(5) + 1 ship(4)(6) <= 0
 link(1)(1): - 20 open(1) + 1 ship(1)(1) <= 0
 link(1)(2): - 30 open(1) + 1 ship(1)(2) <= 0
 link(1)(3): - 25 open(1) + 1 ship(1)(3) <= 0
 link(1)(4): - 15 open(1) + 1 ship(1)(4) <= 0
 link(1)(5): - 35 open(1) + 1 ship(1)(5) <= 0
 link(1)(6): - 10 open(1) + 1 ship(1)(6) <= 0
 link(2)(1): - 20 open(2) + 1 ship(2)(1) <= 0
 link(2)(2): - 30 open(2) + 1 ship(2)(2) <= 0
 link(2)(3): - 25 open(2) + 1 ship(2)(3) <= 0
 link(2)(4): - 15 open(2) + 1 ship(2)(4) <= 0
 link(2)(5): - 35 open(2) + 1 ship(2)(5) <= 0
 link(2)(6): - 10 open(2) + 1 ship(2)(6) <= 0
 link(3)(1): - 20 open(3) + 1 ship(3)(1) <= 0
 link(3)(2): - 30 open(3) + 1 ship(3)(2) <= 0
 link(3)(3): - 25 open(3) + 1 ship(3)(3) <= 0
 link(3)(4): - 15 open(3) + 1 ship(3)(4) <= 0
 link(3)(5): - 35 open(3) + 1 ship(3)(5) <= 0
 link(3)(6): - 10 open(3) + 1 ship(3)(6) <= 0
 link(4)(1): - 20 open(4) + 1 ship(4)(1) <= 0
 link(4)(2): - 30 open(4) + 1 ship(4)(2) <= 0
 link(4)(3): - 25 open(4) + 1 ship(4)(3) <= 0
 link(4)(4): - 15 open(4) + 1 ship(4)(4) <= 0
 link(4)(5): - 35 open(4) + 1 ship(4)(5) <= 0
 link(4)(6): - 10 open(4) + 1 ship(4)(6) <= 0
Bounds
Binaries
 open(1) open(2) open(3) open(4)
End
