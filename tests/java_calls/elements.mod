// Decision variables, expressions and constraints reach Java as elements of
// the model; other model objects as their text.
range R = 1..3;
dvar int x in 0..5;
dvar float y in 0..2;
dexpr float e = x + y;
dexpr int twiceX = 2 * x;
maximize x + y;
subject to { cap: x + y <= 6; }
main {
  thisKalModel.generate();
  var C = "kaltest.Calc";
  var m = thisKalModel;
  var objects = new Array(m.x, m.y, m.e, m.twiceX, m.cap);
  for (var i = 0; i < objects.length; i++)
    writeln(QorKalCallJava(C, "describe", "", objects[i]).substring(0, 14));
  writeln(QorKalCallJava(C, "describe", "", m.R));
  var x = m.x;
  var back = QorKalCallJava(C, "same", "", x);
  writeln(typeof back, " ", QorKalCallJava(C, "describe", "", back).substring(0, 14),
          " ", QorKalCallJava(C, "same", "", new Array(x, x)).length);
}
