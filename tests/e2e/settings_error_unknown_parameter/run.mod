main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("unknown").kalModel.main();
}
