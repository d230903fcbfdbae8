// Tuples whose fields are sets, written in the model: one tuple, a set of
// them, counts and walks over their set fields, and tuples built with set
// fields computed per instance.
tuple G { string name; {int} members; {string} tags; }
G one = <"solo", {7, 5}, {"x", "y"}>;
{G} Groups = {<"a", {3, 1}, {"x"}>, <"b", {4}, {}>};
{int} Per[1..2] = [{1, 2}, {5}];
int total = sum(g in Groups) card(g.members);
int tagged = sum(g in Groups: "x" in g.tags) 1;
int inner = sum(g in Groups, i in g.members) i;
{int} everyone = union(g in Groups) g.members;
{G} Built = {<g.name, g.members union Per[1], g.tags> | g in Groups};
int built = sum(g in Built) card(g.members);
execute {
  writeln(one, " ", Groups);
  writeln(total, " ", tagged, " ", inner, " ", everyone);
  writeln(Built, " ", built);
}
