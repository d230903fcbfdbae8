// first, last, next, prev, nextc, prevc, item and ord over string sets,
// where the set (Next[c]) or the string (a loop's c) is known per instance.
{string} Cities = {"A", "B", "C", "D"};
{string} Next[Cities] = [{"B", "C"}, {"C"}, {"D", "A"}, {"A", "B", "C"}];

{string} Firsts = {first(Next[c]) | c in Cities};
{string} Lasts = union(c in Cities) {last(Next[c])};
int lastPlace[c in Cities] = ord(Next[c], last(Next[c]));
string follower[c in Cities] = nextc(Cities, c);

dvar int+ x[Cities] in 0..10;

minimize sum(c in Cities) x[c];

subject to {
  forall(c in Cities: c != last(Cities)) x[next(Cities, c)] >= x[c] + 1;
  forall(c in Cities) x[first(Next[c])] >= 1;
  forall(c in Cities) x[c] >= ord(Cities, c);
  forall(c in Cities) x[nextc(Cities, c)] + x[prevc(Cities, c)] >= 2;
  forall(c in Cities, s in Next[c]: s != last(Next[c])) x[next(Next[c], s)] >= x[s] - 5;
  forall(c in Cities) x[item(Next[c], card(Next[c]) - 1)] >= 2;
  forall(c in Cities: c != first(Cities)) x[prev(Cities, c)] <= x[c] - 1;
  forall(c in Cities) x[c] >= (ord(Next[c], last(Next[c])) == 2 ? 7 : 0);
}

main {
  writeln(thisKalModel.Firsts, " ", thisKalModel.Lasts, " ", thisKalModel.lastPlace, " ", thisKalModel.follower);
  thisKalModel.generate();
  if (vorax.solve()) writeln("cost = ", vorax.getObjValue(), " x = ", thisKalModel.x);
  else writeln("No solution");
}
