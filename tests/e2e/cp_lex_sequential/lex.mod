// A lexicographic objective solved by one worker: every new solution is
// better than the last, and the completed search states its optimum as the
// best bound of each criterion.
using CP;
dvar int a in 0..5;
dvar int b in 0..5;
dvar int c in 0..5;
minimize staticLex(a + b, -c, a);
subject to {
  a + b + c >= 4;
  c <= 3;
  b >= a;
}
main {
  var m = thisKalModel;
  m.generate();
  cp.param.Workers = 1;
  if (cp.solve()) writeln("result ", m.a, " ", m.b, " ", m.c, " objective ", cp.getObjValue());
}
