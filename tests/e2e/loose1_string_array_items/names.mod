// Items of string arrays read at loop indexes: in filters, in comparisons
// inside constraints and as indexes of variable arrays over a string set.
{string} People = {"ann", "bob", "cid"};
string nm[1..3] = ["bob", "ann", "cid"];
string pair[1..2][1..2] = [["ann", "cid"], ["cid", "bob"]];
int cap[1..3] = [4, 2, 7];

dvar float+ x[People] in 0..10;
dvar float+ y[1..3] in 0..10;
dvar boolean z[1..3];

maximize sum(p in People) x[p] + sum(i in 1..3) y[i] + sum(i in 1..3) z[i];
subject to {
  // y follows the order of the names: y of an earlier name is 1 less at least
  forall(i, j in 1..3: nm[i] < nm[j]) order: y[i] <= y[j] - 1;
  forall(i in 1..3) x[nm[i]] <= cap[i];
  forall(i in 1..3: nm[i] == "ann") y[i] <= 4;
  forall(i in 1..3) nm[i] != "cid" => z[i] == 0;
  forall(i in 1..2) x[pair[i][2]] <= 3 + i;
  forall(i in 1..3) (nm[i] >= "bob") == z[i] || y[i] <= 100;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective = ", vorax.getObjValue());
    for (var p in thisKalModel.People) writeln("x[", p, "] = ", thisKalModel.x[p]);
    for (var i = 1; i <= 3; i++) writeln("y[", i, "] = ", thisKalModel.y[i], " z = ", thisKalModel.z[i]);
  }
}
