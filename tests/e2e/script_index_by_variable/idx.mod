// A script indexes an array by a decision variable: its value in the solution.
dvar int b in 1..4;
dvar int y[1..4] in 0..3;
maximize b;
subject to { b <= 3; }
main { thisKalModel.generate(); vorax.solve(); var m = thisKalModel; m.y[3].UB = 2; vorax.solve(); writeln(m.b, " ", m.y[m.b].UB); }
