// A class path entry relative to the model's folder.
execute {
  QorKalImportJava("extra");
  writeln(QorKalCallJava("extra.Greeter", "hello", "", "kal"));
}
