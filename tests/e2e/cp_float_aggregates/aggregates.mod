// The most even loads: the standard deviation as a float objective, with
// the spread of weighted loads and the largest distance to a target bounded.
using CP;
range R = 1..4;
float w[R] = [1.0, 1.5, 0.5, 2.0];
dvar int load[R] in 0..6;
dexpr float sd = standardDeviation(load);
dexpr float spread = max(r in R) (w[r] * load[r]) - min(r in R) (w[r] * load[r]);
dexpr float worst = maxl(abs(load[1] - 3.5), abs(load[2] - 2.5));
minimize sd;
subject to {
  sum(r in R) load[r] == 10;
  load[1] >= 4;
  spread <= 3;
  worst <= 1.5;
}
main {
  cp.param.LogVerbosity = "Quiet";
  var m = thisKalModel;
  m.generate();
  if (cp.solve()) {
    writeln("sd ", cp.getObjValue());
    writeln("load ", m.load, " spread ", m.spread, " worst ", m.worst);
  }
}
