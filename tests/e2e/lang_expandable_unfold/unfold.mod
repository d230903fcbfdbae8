// A script unfolds decision expressions and constraints one level through
// "_expandable": aggregates become their terms at the index values.
range Plants = 1..3;
range Days = 1..2;
int rate[Plants] = [2, 4, 6];
float cost[Plants][Days] = [[1.5, 2], [3, 0], [1, 1]];
int open[Plants] = [1, 0, 1];
dvar int+ make[Plants] in 0..10;
dvar float+ ship[Plants][Days];
dexpr int output = sum(p in Plants) rate[p] * make[p];
dexpr float spend[d in Days] = sum(p in Plants : open[p] == 1) cost[p][d] * ship[p][d];
dexpr float worst = max(p in Plants) (open[p] == 1 ? ship[p][1] : 0);
dexpr int none = sum(p in Plants : p > 5) make[p];
float slope[1..3] = [1, 2, 4];
float bend[1..2] = [10, 20];
dexpr float steep = piecewise(k in 1..2) { slope[k] -> bend[k]; slope[3] } (0, 0) ship[1][1];
minimize output + sum(d in Days) spend[d];
subject to {
  forall(p in Plants) least: make[p] >= rate[p] - 1;
  pair: make[1] + make[2] <= 9;
}
main {
  thisKalModel.generate();
  function show(title, x) {
    writeln(title, ": ", x.print, " (", x.name, ")");
    var parts = x.expand;
    if (parts == null) { writeln("  nothing to unfold"); return; }
    for (var k = 0; k < parts.length; k++) writeln("  ", parts[k].print);
  }
  show("output", thisKalModel.output._expandable);
  show("spend[2]", thisKalModel.spend[2]._expandable);
  show("worst", thisKalModel.worst._expandable);
  show("none", thisKalModel.none._expandable);
  show("steep", thisKalModel.steep._expandable);
  show("pair", thisKalModel.pair._expandable);
  var again = thisKalModel.output._expandable;
  writeln(again.expand == again.expand);
}
