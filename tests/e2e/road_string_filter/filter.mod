{string} P = {"a", "b", "x"};
float c[P] = [1, 2, 3];
dvar float+ y[P];
minimize sum(p in P : p != "x") c[p] * y[p];
subject to { forall(p in P : p != "b") lo: y[p] >= 1; }
