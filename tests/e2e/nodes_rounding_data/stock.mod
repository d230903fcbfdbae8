// Shelf space comes in whole boxes: each product gets between the floor and
// the ceiling of its forecast, and at most its rounded forecast plus the
// truncated safety margin.
range Items = 1..4;
float Forecast[Items] = [3.2, 7.5, 0.4, 5.99];
float Safety[Items] = [1.7, -0.5, 2.2, 0.9];
float Profit[Items] = [2, 3, 1, 4];

dvar int boxes[i in Items] in ftoi(floor(Forecast[i]))..ftoi(ceil(Forecast[i]));

maximize sum(i in Items) Profit[i] * boxes[i];

subject to {
  forall(i in Items)
    cap: boxes[i] <= round(Forecast[i]) + trunc(Safety[i]);
  room: sum(i in Items) boxes[i] <= 16;
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("profit = ", vorax.getObjValue());
    for (var i in thisKalModel.Items)
      writeln(i, ": ", thisKalModel.boxes[i]);
  }
}
