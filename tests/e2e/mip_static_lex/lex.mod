// A lexicographic objective: each criterion in turn, the earlier ones kept at their optima.
dvar int x in 0..10;
dvar int y in 0..10;
dvar int z in 0..10;
maximize staticLex(x, y, z - y);
subject to {
  x + y + z <= 12;
}
main {
  thisKalModel.generate();
  writeln("solved ", vorax.solve(), " status ", vorax.status, " objective ", vorax.getObjValue());
  writeln("x ", thisKalModel.x, " y ", thisKalModel.y, " z ", thisKalModel.z);
}
