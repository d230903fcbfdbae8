// Duals, slacks and reduced costs read by the model after a solve.
// Optimum v = [4, 1, 0], objective 14: pair binds with dual 2 (v[2] is basic),
// lim[1] binds with dual 3 - 2 = 1; lim[2], lim[3] keep slacks 8 and 3;
// v[3] prices out at 1 - 2 = -1.
range R = 1..3;
float cap[R] = [4, 9, 3];
dvar float+ v[R];
constraint lim[R];
maximize 3*v[1] + 2*v[2] + v[3];
subject to {
  forall (i in R) lim[i] = v[i] <= cap[i];
  pair: v[1] + v[2] + v[3] <= 5;
}
float du[i in R] = dual(lim[i]);
float sl[i in R] = slack(lim[i]);
float rc[i in R] = reducedCost(v[i]);
float pairDual = dual(pair);
float pairSlack = slack(pair);
execute {
  writeln("dual ", du, " slack ", sl, " reduced ", rc);
  writeln("pair ", pairDual, " ", pairSlack);
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  thisKalModel.postProcess();
}
