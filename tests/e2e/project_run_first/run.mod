main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("first").kalModel.main();
}
