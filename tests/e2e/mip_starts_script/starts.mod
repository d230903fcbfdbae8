// MIP starts given, changed, read back and deleted from a script.
range R = 1..3;
dvar int x[R] in 0..10;
maximize 3 * x[1] + 2 * x[2] + x[3];
subject to {
  cap: sum(i in R) x[i] <= 12;
}
main {
  thisKalModel.generate();
  var m = thisKalModel;
  var first = vorax.addMIPStart(new Array(m.x[1], m.x[2]), new Array(2, 3), "MIPStartCheckFeas", "small");
  var five = new Array();
  five[0] = 5;  // new Array(5) would be five empty slots
  var second = vorax.addMIPStart(new Array(m.x[3]), five);
  writeln("starts ", first, " ", second, " of ", vorax.getNMIPStarts(), ", named ", vorax.getMIPStartName(0),
          " at ", vorax.getMIPStartIndex("small"));
  var one = new Array();
  one[0] = 1;
  vorax.changeMIPStart(1, new Array(m.x[1]), one, "MIPStartRepair");
  var values = new Array();
  var set = new Array();
  var effort = vorax.getMIPStart(1, new Array(m.x[1], m.x[2], m.x[3]), values, set);
  writeln("start 1: ", effort, " values ", values[0], " ", values[1], " ", values[2],
          " set ", set[0], " ", set[1], " ", set[2]);
  writeln("solved ", vorax.solve(), " ", vorax.getObjValue());
  vorax.deleteMIPStarts(0, 5);
  writeln("left ", vorax.getNMIPStarts());
  // values and variables must match
  vorax.addMIPStart(new Array(m.x[1]), new Array(1, 2));
}
