// Tuple patterns that bind set-valued fields: the bound name is a set of the
// current tuple, walked, counted and tested in aggregates, filters and
// constraints.
tuple G { string name; {int} members; {float} weights; {string} tags; }
{G} Groups = {<"a", {1, 2, 3}, {0.5, 1.5}, {"x", "y"}>, <"b", {4}, {2.5}, {}>};

int counted = sum(<n, m, w, t> in Groups) card(m);
int walked = sum(<n, m, w, t> in Groups, i in m) i;
int holding = sum(<n, m, w, t> in Groups: 2 in m) 1;
float weights = sum(<n, m, w, t> in Groups, v in w) v;
{string} allTags = union(<n, m, w, t> in Groups) t;
{int} large = {i | <n, m, w, t> in Groups, i in m: i >= card(m)};

dvar int x[1..4] in 0..100;

minimize sum(i in 1..4) x[i];

subject to {
  forall(<n, m, w, t> in Groups, i in m)
    x[i] >= card(m) + card(t) + 10 * last(m);
  forall(<n, m, w, t> in Groups: "x" in t)
    sum(i in m) x[i] >= 100;
}

execute {
  writeln(counted, " ", walked, " ", holding, " ", weights, " ", allTags, " ", large);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("value = ", vorax.getObjValue());
  thisKalModel.postProcess();
  writeln(thisKalModel.x);
}
