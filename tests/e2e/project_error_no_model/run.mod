main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("nomodel").kalModel.main();
}
