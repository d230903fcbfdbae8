// The transportation model of bench/generate, solved from its main block.
int n = ...;
range Origins = 1..n;
range Destinations = 1..n;
float Cost[i in Origins][j in Destinations] = 1 + ((i * 7 + j * 13) mod 97);

dvar float+ Ship[Origins][Destinations];

minimize sum(i in Origins, j in Destinations) Cost[i][j] * Ship[i][j];

subject to {
  forall(i in Origins)
    supply: sum(j in Destinations) Ship[i][j] <= 100;
  forall(j in Destinations)
    demand: sum(i in Origins) Ship[i][j] >= 50;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) writeln("objective ", vorax.getObjValue());
}
