main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("third").kalModel.main();
}
