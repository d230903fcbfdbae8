// A decision-expression array over a tuple set, made item by item when asked for.
tuple Route { string src; string dst; float cost; }
{Route} Routes = {<"a","b",2.5>, <"b","c",1.0>, <"a","c",4.0>};
dvar float+ flow[Routes] in 0..10;
dexpr float routeCost[r in Routes] = r.cost * flow[r];
dexpr float total = sum(r in Routes) routeCost[r];
minimize total;
subject to {
  forall(r in Routes : r.src == "a") flow[r] >= 1;
  flow[<"b","c",1.0>] >= 2;
}

execute { writeln("post ", total, " ", routeCost); }
main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("objective ", vorax.getObjValue());
    writeln(thisKalModel.routeCost);
    thisKalModel.postProcess();
  }
}
