// Float arrays indexed by a decision variable: data weights and an array of
// float decision expressions, in a constraint and in the objective.
using CP;
float w[1..3] = [0.5, 1.5, 2.5];
dvar int x[1..3] in 0..3;
dvar int k in 1..3;
dexpr float v[i in 1..3] = w[i] * x[i];
maximize v[k] - sum(i in 1..3) x[i] * 0.25;
subject to {
  sum(i in 1..3) x[i] <= 4;
  k != 3;
  w[k] >= 1;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) writeln(cp.getObjValue(), " ", m.x, " k ", m.k, " v ", m.v);
}
