// The optimum depends on the order of sorted sets: rank weights come from
// ord, first and next, so data in any order must give the same answer.
tuple route { int leg; string city; }
sorted {int} Sizes = ...;
sorted {string} Cities = ...;
sorted {route} Routes = ...;
reversed {int} Levels = ...;
float cap[Cities] = ...;

dvar float+ x[Sizes];
dvar float+ y[Cities];
dvar float+ z[Routes];
dvar float+ w[Levels];

maximize sum(s in Sizes) (ord(Sizes, s) + 1) * x[s]
       + sum(c in Cities) (ord(Cities, c) + 1) * y[c]
       + sum(r in Routes) r.leg * z[r]
       + sum(l in Levels) (ord(Levels, l) + 1) * w[l];
subject to {
  forall(s in Sizes) x[s] <= s;
  x[first(Sizes)] <= 0.5;
  x[next(Sizes, first(Sizes))] <= 2;
  forall(c in Cities) y[c] <= cap[c];
  y[last(Cities)] <= 1;
  forall(r in Routes) z[r] <= r.leg;
  z[first(Routes)] <= 0.25;
  z[next(Routes, first(Routes))] <= 0.5;
  z[item(Routes, 3)] <= 0.75;
  forall(l in Levels) w[l] <= l;
  w[first(Levels)] <= 3;
}
main {
  thisKalModel.generate();
  writeln(thisKalModel.Sizes);
  writeln(thisKalModel.Cities);
  writeln(thisKalModel.Routes);
  writeln(thisKalModel.Levels);
  if (vorax.solve()) writeln("objective = ", vorax.getObjValue());
}
