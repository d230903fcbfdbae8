// Without the external-call class the first call says why and later calls
// fail at once.
execute { QorKalCallJava("kaltest.Calc", "twice", "", 1); }
execute { QorKalImportJava("extra"); }
execute { QorKalCallJava("kaltest.Calc", "twice", "", 2); }
execute { writeln("after"); }
