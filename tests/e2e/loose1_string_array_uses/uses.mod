// String array items in data declarations, set comprehensions, ord(),
// decision expressions, membership filters and at constant indexes.
{string} People = {"ann", "bob", "cid"};
string nm[1..3] = ["bob", "ann", "cid"];
string pair[1..2][1..2] = [["ann", "cid"], ["cid", "bob"]];
int isAnn[i in 1..3] = (nm[i] == "ann") ? 1 : 0;
{string} later = {nm[i] | i in 1..3: i > 1};
{string} seconds = {pair[i][2] | i in 1..2};
int pos[i in 1..3] = ord(People, nm[i]);
string fixed = pair[2][1];
dvar float+ x[People] in 0..10;
dexpr float picked[i in 1..3] = x[nm[i]];
maximize sum(i in 1..3) picked[i];
subject to {
  forall(i in 1..3) x[nm[i]] <= ord(People, nm[i]) + 1;
  x[nm[2]] <= 0.5;
  forall(j in 1..2) x[pair[2][j]] <= 2.5;
  x[pair[1][2]] <= 2;
  sum(i in 1..3: nm[i] in later) x[nm[i]] <= 5;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.isAnn, " ", thisKalModel.later, " ", thisKalModel.seconds, " ", thisKalModel.pos, " ", thisKalModel.fixed);
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    for (var p in thisKalModel.People) writeln("x[", p, "] = ", thisKalModel.x[p]);
  }
}
