// A maximised lexicographic objective searched by parallel workers: once the
// search is complete, the best bound is the optimum, not +Infinity.
using CP;
dvar int a in 0..5;
dvar int b in 0..5;
dvar int c in 0..5;
maximize staticLex(a + b, -c, a);
subject to {
  a + b + c <= 6;
  c >= 1;
  b >= a;
}
main {
  var m = thisKalModel;
  m.generate();
  cp.param.Workers = 2;
  if (cp.solve()) writeln("result ", m.a, " ", m.b, " ", m.c, " objective ", cp.getObjValue());
}
