// Quantities with no upper bound: the price per unit falls past 100 and
// rises again past 300, with a fixed fee of 50 on the first unit.
dvar float+ buy;
dvar float+ stock;

minimize piecewise{ 4 -> 100; 2 -> 300; 6 }(0, 50) buy + stock;

subject to {
  buy - stock >= 250;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("cost = ", vorax.getObjValue());
    writeln("buy = ", thisKalModel.buy.solutionValue, ", stock = ", thisKalModel.stock.solutionValue);
  } else {
    writeln("No solution");
  }
}
