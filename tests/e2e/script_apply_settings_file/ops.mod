// A script applies a settings file: the display precision it sets shows in
// what the script prints next.
float third[1..2] = [0.333333333333, 2.718281828459];
main {
  writeln("before: ", thisKalModel.third);
  thisKalModel.applyOpsSettings(thisKalModel.resolvePath("."), "precise.xml");
  writeln("after: ", thisKalModel.third);
}
