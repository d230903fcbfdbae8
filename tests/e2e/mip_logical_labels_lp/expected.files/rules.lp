\Problem name: rules

Minimize
 obj: + 1 x(1) + 1 y(1) + 1 x(2) + 1 y(2) + 0 one.diff.indvar + 0 one.diff.indvar1 + 0 one.diff.indvar2 + 0 ct(1).indvar + 0 x9 + 0 ct(1).indvar1 + 0 ct(1).indvar2 + 0 ct(2).indvar + 0 x13
    + 0 ct(2).indvar1 + 0 ct(2).indvar2
Subject To
 one.diff.indicator3: + 1 one.diff.indvar - 1 one.diff.indvar1 <= 0
 one.diff.indicator4: + 1 one.diff.indvar - 1 one.diff.indvar2 <= 0
 one.diff.indicator5: - 1 one.diff.indvar + 1 one.diff.indvar1 + 1 one.diff.indvar2 <= 1
 one.not: + 1 one.diff.indvar = 0
 ct(1).indicator3: + 1 x9 - 1 ct(1).indvar1 <= 0
 ct(1).indicator4: + 1 x9 - 1 ct(1).indvar2 <= 0
 ct(1).indicator5: - 1 x9 + 1 ct(1).indvar1 + 1 ct(1).indvar2 <= 1
 ct(2).indicator3: + 1 x13 - 1 ct(2).indvar1 <= 0
 ct(2).indicator4: + 1 x13 - 1 ct(2).indvar2 <= 0
 ct(2).indicator5: - 1 x13 + 1 ct(2).indvar1 + 1 ct(2).indvar2 <= 1
 row(1): + 1 x(1) <= 4
 row(2): + 1 x(2) <= 4
 one.diff.indicator1: one.diff.indvar1 = 1 <-> + 1 x(1) >= 2
 one.diff.indicator2: one.diff.indvar2 = 1 <-> + 1 x(1) <= 2
 ct#1.indicator: ct(1).indvar = 1 <-> + 1 x(1) >= 1
 ct#1.indicator1: ct(1).indvar1 = 1 <-> + 1 y(1) >= 1
 ct#1.indicator2: ct(1).indvar2 = 1 <-> + 1 y(1) <= 1
 ct#1: ct(1).indvar = 1 -> + 1 x9 = 1
 ct#2.indicator: ct(2).indvar = 1 <-> + 1 x(2) >= 1
 ct#2.indicator1: ct(2).indvar1 = 1 <-> + 1 y(2) >= 1
 ct#2.indicator2: ct(2).indvar2 = 1 <-> + 1 y(2) <= 1
 ct#2: ct(2).indvar = 1 -> + 1 x13 = 1
Bounds
 0 <= x(1) <= 5
 0 <= x(2) <= 5
Generals
 x(1) x(2)
Binaries
 y(1) y(2) one.diff.indvar one.diff.indvar1 one.diff.indvar2 ct(1).indvar x9 ct(1).indvar1 ct(1).indvar2 ct(2).indvar x13 ct(2).indvar1 ct(2).indvar2
End
