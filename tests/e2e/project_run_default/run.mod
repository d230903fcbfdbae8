// Without a name the project gives its default configuration.
main {
  var project = new QorKalProject("shop");
  project.makeRunConfiguration().kalModel.main();
}
