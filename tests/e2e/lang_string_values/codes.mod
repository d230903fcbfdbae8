// Strings read as numbers the way data are read: the words true, false,
// maxint and infinity, in declarations and per item of a set of strings.
{string} Flags = {"true", "false", "maxint", "-maxint", "42", " 7"};
int flag[f in Flags] = intValue(f);
{string} Limits = {"-Infinity", "infinity", "2.5"};
float limit[l in Limits] = floatValue(l);
{string} Words = {"banana", "ananas", "x"};
int at[w in Words] = matchAt(w, "nan");
int size[w in Words] = length(w);
int direct = atoi("true") + intValue("false") + intValue(" 7");
dvar int+ pick[Words] in 0..10;
minimize sum(w in Words) pick[w];
subject to {
  forall(w in Words: matchAt(w, "nan") >= 0) pick[w] >= length(w) - intValue("false");
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.flag);
  writeln(thisKalModel.limit);
  writeln(thisKalModel.at, " ", thisKalModel.size, " ", thisKalModel.direct);
  if (vorax.solve()) writeln("picked ", vorax.getObjValue());
}
