// Data elements are made empty: an argument is refused.
main {
  var data = new QorKalDataElements("x.dat");
}
