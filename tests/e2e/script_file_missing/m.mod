main {
  var f = new QorKalInputFile("nothere.txt");
  writeln(f.exists);
  writeln(f.readline());
}
