// A basis kept between solves, and a start read into a model array.
int nbProducts = 3;
range Products = 1..nbProducts;
float profit[Products] = [5, 4, 3];
float use[Products] = [2, 3, 1];
float level[Products];
int status[Products];
dvar float+ make[Products];
maximize sum(p in Products) profit[p] * make[p];
subject to {
  capacity: sum(p in Products) use[p] * make[p] <= 12;
  forall(p in Products) limit: make[p] <= 4;
}
main {
  thisKalModel.generate();
  var basis = new QorKalVoraxBasis();
  writeln("new basis: status ", basis.status, " rows ", basis.Nrows, " columns ", basis.Ncols);
  writeln("basis before any solve: ", basis.getBasis(vorax), " status ", basis.status);
  vorax.solve();
  writeln("objective ", vorax.getObjValue());
  writeln("basis read: ", basis.getBasis(vorax), " rows ", basis.Nrows, " columns ", basis.Ncols);
  writeln("basis written back: ", basis.setBasis(vorax));
  vorax.solve();
  writeln("objective again ", vorax.getObjValue());
  var start = new QorKalVoraxVectors();
  start.attach(thisKalModel.make, thisKalModel.level);
  writeln("start read: ", start.getStart(vorax), " ", thisKalModel.level);
  var statuses = new QorKalVoraxBasis();
  statuses.attach(thisKalModel.make, thisKalModel.status);
  writeln("statuses read: ", statuses.getBasis(vorax), " ", thisKalModel.status);
  basis.end();
  start.end();
  statuses.end();
}
