// Sets written item by item from the index at hand: each node of a ring
// reaches its successor and itself.
{float} Loads = {1.5, 2.5};
{float} Around = union(l in Loads) {l - 0.5, l + 0.5};
range Nodes = 1..4;
{int} Reach[n in Nodes] = {n mod 4 + 1, n};
{string} Tags = {"a", "b"};
{string} Tagged[t in Tags] = {t, "all"};
tuple Arc { int tail; int head; }
{Arc} Fixed = {<1, 3>};
{Arc} Out[n in Nodes] = {<n, n mod 4 + 1>};
int span = sum(n in Nodes, a in Fixed union {<n, n mod 4 + 1>}) (a.head - a.tail);

dvar float+ flow[Nodes][Nodes];

minimize sum(n in Nodes, m in Reach[n]) (n == m ? 2 : 1) * flow[n][m];

subject to {
  forall(n in Nodes)
    sum(m in {n mod 4 + 1, n}) flow[n][m] >= card(Reach[n] diff {n}) + n;
}

execute {
  writeln("Around ", Around);
  writeln("Reach ", Reach);
  writeln("Tagged ", Tagged);
  writeln("Out ", Out, " span ", span);
  for (var n in Nodes) writeln("flow ", n, " -> ", n % 4 + 1, " = ", flow[n][n % 4 + 1]);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("cost = ", vorax.getObjValue());
  thisKalModel.postProcess();
}
