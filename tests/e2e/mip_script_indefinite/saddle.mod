// A saddle objective: the certificate shows a direction along which x'Qx
// goes negative; the solve then refuses the objective.
dvar float x in -1..1;
dvar float y in -1..1;
dvar float w in 0..1;
minimize x*x - y*y + w;
subject to {
  c: x + y + w <= 1;
}
main {
  var m = thisKalModel;
  m.generate();
  writeln("quadratic objective ", vorax.isQO());
  var vars = new Array(), vals = new Array();
  vars[0] = m.w;
  vorax.qpIndefCertificate(vars, vals);
  writeln("values ", vals.length, ": x'Qx ", vals[0] * vals[0] - vals[1] * vals[1] < 0, ", w ", vals[2]);
  vorax.solve();
}
