// A lexicographic objective over an array of decision expressions: each
// level's optimum, read back from the solver.
range R = 1..3;
dvar int x[R] in 0..10;
dexpr int shifted[i in R] = x[i] + i;
maximize staticLex(shifted);
subject to {
  sum(i in R) x[i] <= 12;
  x[1] <= 4;
}
main {
  thisKalModel.generate();
  writeln("solved ", vorax.solve(), " status ", vorax.status, " levels ", vorax.getMultiObjNsolves());
  for (var k = 0; k < vorax.getMultiObjNsolves(); k++)
    writeln("level ", k, " priority ", vorax.getMultiObjInfo("MultiObjPriority", k),
            " optimum ", vorax.getMultiObjInfo("MultiObjObjValue", k),
            " status ", vorax.getMultiObjInfo("MultiObjStatus", k));
  writeln("x ", thisKalModel.x);
}
