// String built-ins and positions over values known only per instance:
// lengths, number readings, sub-string positions, itoa, item of a string
// set and the position of a tuple in its set.
tuple Part { string code; string qty; }
{Part} Parts = {<"p1", "3">, <"p2", "12">, <"p3", "2.5">};
{string} Codes = {"c1", "c2", "c3"};

dvar float+ y[Codes];
dvar float+ z[Parts];

minimize sum(c in Codes) y[c] + sum(p in Parts) z[p];

subject to {
  forall(i in 1..3)
    byItem: y[item(Codes, i - 1)] >= intValue(itoa(i * 7));
  forall(c in Codes)
    byLength: y[c] >= length(c) + matchAt(c, "2");
  forall(p in Parts)
    byQty: z[p] >= floatValue(p.qty) + ord(Parts, p);
  forall(p in Parts: matchAt(p.qty, ".") < 0)
    whole: z[p] >= intValue(p.qty);
}
