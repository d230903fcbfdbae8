// staticLexFull: the priorities put the last criterion first, and its
// absolute tolerance of 2 lets the next level take two units from it.
range R = 1..3;
dvar int x[R] in 0..10;
float weights[R] = [1, 1, 1];
int priorities[R] = [1, 2, 3];
float absTols[R] = [0, 0, 2];
float relTols[R] = [0, 0, 0];
maximize staticLexFull(x, weights, priorities, absTols, relTols);
subject to {
  sum(i in R) x[i] <= 12;
}
main {
  thisKalModel.generate();
  writeln("solved ", vorax.solve(), " levels ", vorax.getMultiObjNsolves());
  for (var k = 0; k < vorax.getMultiObjNsolves(); k++)
    writeln("level ", k, " priority ", vorax.getMultiObjInfo("MultiObjPriority", k),
            " optimum ", vorax.getMultiObjInfo("MultiObjObjValue", k));
  writeln("x ", thisKalModel.x);
}
