main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("broken").kalModel.main();
}
