// Arrays of decision expressions over a range, a sparse integer set and a
// set of strings, used in foralls, in sums and by a constant index.
{int} S = {2, 5, 9};
{string} Names = {"ann", "bob", "cy"};
float cap[Names] = [1, 2, 3];
dvar float x[1..3] in 0..10;
dvar float y[S] in 0..10;
dvar int z[Names] in 0..10;
dexpr float d[i in 1..3] = 2 * x[i];
dexpr float e[s in S] = y[s] + s;
dexpr int f[n in Names] = 3 * z[n];
maximize sum(i in 1..3) d[i] + sum(s in S) e[s] + sum(n in Names) f[n];
subject to {
  forall(i in 1..3) d[i] <= i;
  forall(s in S) e[s] <= 10;
  e[5] <= 6;
  forall(n in Names) f[n] <= 3 * cap[n] + 1;
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  for (var i = 1; i <= 3; i++) writeln("d[", i, "] = ", thisKalModel.d[i]);
  for (var s in thisKalModel.S) writeln("e[", s, "] = ", thisKalModel.e[s]);
  for (var n in thisKalModel.Names) writeln("f[", n, "] = ", thisKalModel.f[n]);
}
