// The first configuration shows its solution coarsely; the second starves the
// solver of iterations and sets the display back.
main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration("coarse").kalModel.main();
  project.makeRunConfiguration("starved").kalModel.main();
}
