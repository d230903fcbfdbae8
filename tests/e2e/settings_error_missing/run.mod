main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("absent").kalModel.main();
}
