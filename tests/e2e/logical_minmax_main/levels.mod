// Two tanks are filled to whole levels; the alarm threshold follows the
// fuller tank, and the spare capacity the emptier one. Levels must differ.
dvar int left in 0..3;
dvar int right in 0..3;
dvar float alarm in 0..10;
dvar float spare in 0..10;

maximize 2 * left + right + alarm - spare;

subject to {
  differ: left != right;
  follow: alarm <= maxl(left, right) + 0.5;
  keep: spare >= minl(left, right);
  calm: (left >= 3) => (alarm <= 2);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("value = ", vorax.getObjValue());
    writeln("left = ", thisKalModel.left, ", right = ", thisKalModel.right);
    writeln("alarm = ", thisKalModel.alarm, ", spare = ", thisKalModel.spare);
  }
}
