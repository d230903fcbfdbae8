main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("escape").kalModel.main();
}
