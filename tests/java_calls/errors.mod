// Each failing call ends its block with a message; the next block runs.
execute { QorKalCallJava("kaltest.Calc", "fail", "", "the reason"); }
execute { QorKalCallJava("kaltest.Calc", "twice"); }
execute { QorKalCallJava("kaltest.NoSuchClass", "twice", "", 1); }
execute { QorKalCallJava("kaltest.Calc", "twice", "", "not a number"); }
execute { QorKalCallJava("kaltest.Calc", "twice", "(D)D", 1); }
execute { QorKalCallJava("kaltest.Calc", "counter", "", 1).nosuch(); }
execute { var c = QorKalCallJava("kaltest.Calc", "counter", "", 1); c.count = 3; }
execute { var c = QorKalCallJava("kaltest.Calc", "counter", "", 1); for (var p in c) writeln(p); }
execute { var c = QorKalCallJava("kaltest.Calc", "counter", "", 1); writeln(c.get.length); }
execute { QorKalImportJava("a", "b"); }
execute { QorKalCallJava("kaltest.Calc", "forgedModel", ""); }
execute { QorKalCallJava("kaltest.Calc", "emptyModel", ""); }
execute { writeln("still running: ", QorKalCallJava("kaltest.Calc", "twice", "", 4)); }
