// Java objects without a script counterpart are references whose properties
// are methods; they go back to Java as the same objects.
int n = 5;
execute {
  var C = "kaltest.Calc";
  var c = QorKalCallJava(C, "counter", "", 10);
  writeln(typeof c, " ", typeof c.next, " ", c);
  writeln(c.next(), " ", c.next(), " ", c.add(5).get(), " ", c.get());
  writeln(QorKalCallJava(c, "get", ""), " ", QorKalCallJava(C, "describe", "", c));
  var holder = new Object();
  holder._javaRef = c;
  writeln(QorKalCallJava(holder, "next", ""), " ", QorKalCallJava(C, "same", "", holder).get());
  var names = c.names();
  writeln(names.size(), " ", names.get(0), names.get(1), " ", names.iterator().next());
  // a public method of a class that is not public, through its interface
  var list = QorKalCallJava("java.util.List", "of", "", "x", "y");
  writeln(list.size(), " ", list.get(1), " ", list.contains("x"));
  writeln(QorKalCallJava(C, "describe", "", thisKalModel).substring(0, 17));
  var model = QorKalCallJava(C, "same", "", thisKalModel);
  writeln("model n = ", model.n);
}
