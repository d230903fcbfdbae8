// Scripts see a constraint or a decision expression through its expandable
// form: its name, its printed text and the ground objects it expands to.
{string} S = {"a", "b"};
range R = 1..3;
dvar float+ x[S] in 0..4;
dvar int+ k[R] in 0..5;
dexpr float tot = sum(s in S) 2 * x[s];
dexpr int spread = max(i in R) k[i] - min(i in R: i > 1) k[i];
maximize tot + spread;
subject to {
  forall(s in S) cap: x[s] <= 3;
  forall(i in R: i < 3) step: k[i] + 1 <= k[i + 1];
}
main {
  var m = thisKalModel;
  m.generate();
  var items = new Array(m.cap["a"], m.step[2], m.tot);
  for (var n = 0; n < items.length; n++) {
    var e = items[n]._expandable;
    writeln(e.name, " prints ", e.print);
    var parts = e.expand;
    for (var i = 0; parts != null && i < parts.length; i++) writeln("  ", parts[i].print);
  }
}
