main {
  var project = new QorKalProject("nowhere");
  project.makeRunConfiguration("first").kalModel.main();
}
