// Items of an array of tuples and of a two-dimensional one read, changed
// and replaced by a script.
tuple Cell { key int id; float weight; string tag; }
range R = 1..3;
Cell cells[R] = ...;
Cell grid[1..2][1..2] = [[<1, 1.5, "nw">, <2, 2.5, "ne">], [<3, 3.5, "sw">, <4, 4.5, "se">]];
execute {
  writeln(cells[2].weight, " ", cells[2].tag);
  cells[2].weight = cells[2].weight * 10;
  cells[3].tag = "last";
  writeln(cells[2], " ", cells[3]);
  var total = 0;
  for (var i in cells) total = total + cells[i].weight;
  writeln("total ", total);
  cells[1] = grid[2][2];
  writeln(cells);
  grid[1][2].weight = 0;
  writeln(grid[1], " ", grid[2][1].tag);
  writeln(grid);
  cells[2] = 5;
}
