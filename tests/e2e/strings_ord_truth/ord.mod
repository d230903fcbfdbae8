// Positions of strings in their set and truth values of string comparisons
// inside constraints, per item of the forall.
{string} S = {"b", "a", "c", "D"};
tuple arc { string tail; string head; }
{arc} Arcs = {<"a", "b">, <"c", "b">, <"a", "c">, <"D", "b">};

dvar float x[S] in 0..5;
dvar float y[S] in 0..5;
int pos[s in S] = ord(S, s);

maximize sum(s in S) (x[s] + y[s]) + 0.1 * x["b"] + 0.1 * x["c"];
subject to {
  // b, a, c, D hold positions 0, 1, 2, 3
  forall(s in S) byPos: x[s] <= 1 + ord(S, s);
  // only arcs that go up in byte order: a-b, a-c, D-b
  forall(a in Arcs: a.tail < a.head) up: x[a.tail] + x[a.head] <= 4;
  // 2 for b and c, 1 for a and D
  forall(s in S) late: y[s] <= 1 + (s >= "b");
  forall(s in S) notA: y[s] <= 4 * (s != "a") + 0.5;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("total = ", vorax.getObjValue());
    thisKalModel.postProcess();
    for (var s in thisKalModel.S)
      writeln(s, " pos ", thisKalModel.pos[s], " x ", thisKalModel.x[s], " y ", thisKalModel.y[s]);
  }
}
