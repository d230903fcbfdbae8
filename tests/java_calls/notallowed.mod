// Java starts before the arguments are checked: without Java for this
// process the call stops the run.
execute { QorKalCallJava("kaltest.Calc", "twice"); }
execute { writeln("not reached"); }
