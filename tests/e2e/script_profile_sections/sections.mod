// Profiler sections from a script do nothing without a profiler, but their
// arguments are checked.
main {
  thisKalModel._profileEnterOther("load");
  thisKalModel._profileExitOther();
  writeln("sections done");
  thisKalModel._profileExitOther(1);
}
