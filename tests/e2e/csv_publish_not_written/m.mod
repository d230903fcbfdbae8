{int} A = {1, 2, 3};
{int} B[1..2][1..2] = [[{1}, {2}], [{3}, {4}]];
{int} C = {7};
dvar float+ x;
minimize x;
subject to { x >= 1; }
main { thisKalModel.generate(); vorax.solve(); thisKalModel.postProcess(); }
