main {
  writeln("PATH set: ", QorKalGetEnv("PATH") != null, " unset: ", QorKalGetEnv("KAL_EXTRA_UNSET_VARIABLE"));
  var status = QorKalExec("echo hi; exit 3");
  writeln("status ", status);
  writeln("signal ", QorKalExec("kill -TERM $$"));
  var f = new QorKalInputFile("in.txt");
  while (!f.eof) writeln("[", f.readline(), "]");
  f.close();
  var o = new QorKalOutputFile("out.txt");
  o.write(1, "x", true);
  o.writeln();
  o.close();
  var a = new QorKalOutputFile("out.txt", true);
  a.writeln("more");
  a.close();
  var s = new QorKalOutputString();
  s.write("a"); s.writeln("b");
  write(s.getString()); write(s.getString());
  var d = new QorKalFile("sub");
  writeln(d.isDirectory, " ", d.exists, " ", d.name, " ", d.separator);
  var names = "";
  for (var n = d.getFirstFileName(); n != null; n = d.getNextFileName()) names = names + n + ";";
  writeln(names.length);
  writeln(new QorKalFile("nothere").exists);
  var missing = new QorKalInputFile("nothere.txt");
  writeln("exists ", missing.exists);
}
