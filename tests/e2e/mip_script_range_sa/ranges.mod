// Ranging of both bounds of each row. Optimum v = [4, 1, 0]:
// lim[1] holds v[1] at 4; its bound can go down to 0 (v[1] >= 0) and up to
// 4.5 (v[2] meets floor2). pair holds at 5 between 4.5 and 13 (v[2] meets
// lim[2]). Rows that hold nothing keep their activity as the inner end.
range R = 1..3;
float cap[R] = [4, 9, 3];
dvar float+ v[R];
constraint lim[R];
maximize 3*v[1] + 2*v[2] + v[3];
subject to {
  forall (i in R) lim[i] = v[i] <= cap[i];
  pair: v[1] + v[2] + v[3] <= 5;
  floor2: v[2] >= 0.5;
}
main {
  thisKalModel.generate();
  vorax.solve();
  var m = thisKalModel;
  var rows = new Array(m.lim[1], m.lim[2], m.pair, m.floor2);
  var ll = new Array(), lu = new Array(), ul = new Array(), uu = new Array();
  vorax.getRangeSA(ll, lu, ul, uu, rows);
  for (var k = 0; k < 4; k++) writeln(rows[k].name, " lower [", ll[k], ", ", lu[k], "] upper [", ul[k], ", ", uu[k], "]");
}
