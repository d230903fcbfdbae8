main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("second").kalModel.main();
}
