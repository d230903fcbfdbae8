// Results of each kind come back as script values; arguments of each kind
// reach Java as the classes Calc.describe names.
int n = 4;
execute {
  var C = "kaltest.Calc";
  writeln("number ", QorKalCallJava(C, "add", "", 1.5, 2), " ", QorKalCallJava(C, "twice", "", 21));
  writeln("string ", QorKalCallJava(C, "greet", "", "kal"));
  writeln("boolean ", QorKalCallJava(C, "negate", "", false), " ", QorKalCallJava(C, "negate", "", 1 == 1));
  writeln("null ", QorKalCallJava(C, "nothing", ""), " void ", QorKalCallJava(C, "ignore", "", 1));
  var squares = QorKalCallJava(C, "squares", "", n);
  writeln("int[] ", squares.length, " ", squares[0], " ", squares[3]);
  var halves = QorKalCallJava(C, "halves", "", 3);
  writeln("double[] ", halves.length, " ", halves[1], " ", halves[2]);
  var parities = QorKalCallJava(C, "parities", "", 3);
  writeln("boolean[] ", parities[0], " ", parities[1], " ", parities[2]);
  var mixed = QorKalCallJava(C, "mixed", "");
  writeln("Object[] ", mixed.length, " ", mixed[0], " ", mixed[1], " ", mixed[2], " ", mixed[3].length, " ", mixed[3][0]);
  writeln("long[] ", typeof QorKalCallJava(C, "longs", ""));
  writeln("empty string ", QorKalCallJava(C, "greet", "", "").length);
  writeln(QorKalCallJava(C, "describe", "", new Array(1, "a", true)));
  writeln(QorKalCallJava(C, "describe", "", new Array(new Array(2.5, "b"), null)));
  writeln(QorKalCallJava(C, "describe", "", new Date()));
  writeln(QorKalCallJava(C, "describe", "", new Object()));
  writeln(QorKalCallJava(C, "describe", "", -0.25), " ", QorKalCallJava(C, "describe", "", "é ü"));
  writeln(QorKalCallJava(C, "total", "", new Array(1, 2, 3)), " ", QorKalCallJava(C, "size", "", new Array(1, 2)));
  writeln("overloads ", QorKalCallJava(C, "kind", "", 1), " ", QorKalCallJava(C, "kind", "(I)Ljava/lang/String;", 1),
          " ", QorKalCallJava(C, "kind", "(D)", 1));
  writeln("varargs ", QorKalCallJava("java.lang.String", "format", "", "%s/%s", "a", 2), " ",
          QorKalCallJava("java.lang.String", "join", "", "-", "a", "b", "c"), " ",
          QorKalCallJava("java.util.Arrays", "asList", "").size());
  writeln("jdk ", QorKalCallJava("java.lang.Math", "max", "(II)I", 3, 7), " ", QorKalCallJava("java.lang.Integer", "toHexString", "", 255));
}
