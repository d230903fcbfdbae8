// Sorted and reversed sets whose value is given per index keep their order,
// whatever order the expression gives; so do first, last and item over them.
{int} Per[1..3] = [{1, 2}, {2, 3}, {3, 1}];
{int} A = {5, 2, 8};
sorted {int} S1 = A;
reversed {int} R1 = A;
sorted {int} SP[i in 1..3] = Per[i];
reversed {int} RP[i in 1..3] = Per[i];
sorted {int} SQ[i in 1..3] = Per[i] union {0};
{float} F[1..2] = [{2.5, 0.5}, {1.5, 3.5}];
sorted {float} SF[i in 1..2] = F[i];
reversed {float} RF[i in 1..2] = F[i] union {1.0};
{string} N = {"b", "c", "a"};
reversed {string} RN[i in 1..2] = N;

dvar float+ x[1..3];

minimize sum(i in 1..3) x[i];

subject to {
  forall(i in 1..3)
    x[i] >= 100 * first(SP[i]) + 10 * last(RP[i]) + item(RP[i], 0);
}

execute {
  writeln(S1, R1, SP, RP, SQ);
  writeln(SF, RF, RN);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
