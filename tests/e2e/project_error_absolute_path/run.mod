main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("absolute").kalModel.main();
}
