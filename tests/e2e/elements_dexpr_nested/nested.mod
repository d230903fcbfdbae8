// Decision expressions over decision expressions, over numbers, and chosen by
// a condition on the index.
dvar float x[1..4] in 0..10;
dexpr float base[i in 1..4] = x[i] * (i mod 2) + (i div 2);
dexpr float twice[i in 1..4] = 2 * base[i];
dexpr float k[i in 1..4] = i;
dexpr float pick[i in 1..4] = (i <= 2 ? x[i] : k[i] * x[i]);
dexpr float whole = sum(i in 1..4) twice[i];
maximize whole + sum(i in 1..4) pick[i];
subject to { forall(i in 1..4) twice[i] <= 6; forall(i in 1..4) pick[i] <= 8; }
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("objective ", vorax.getObjValue(), " whole ", thisKalModel.whole);
  for (var i = 1; i <= 4; i++) writeln("twice[", i, "] = ", thisKalModel.twice[i], " pick[", i, "] = ", thisKalModel.pick[i]);
}
