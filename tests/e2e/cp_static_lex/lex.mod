// A lexicographic objective: the first criterion counts most, the second
// decides among the solutions equal on the first. The search tries small
// values first, so only the second criterion makes c take its largest value.
using CP;
dvar int a in 0..5;
dvar int b in 0..5;
dvar int c in 0..5;
dexpr int load = a + b;
minimize staticLex(load, -c, a);
subject to {
  a + b + c >= 4;
  c <= 3;
  b >= a;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("a ", m.a, " b ", m.b, " c ", m.c, " load ", m.load);
    writeln("first criterion ", cp.getObjValue());
  }
}
