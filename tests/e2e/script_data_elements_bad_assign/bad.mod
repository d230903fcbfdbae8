// An element made from a whole number holds integers: another integer
// replaces it, a fraction is refused.
main {
  var data = new QorKalDataElements();
  data.size = 3;
  data.size = 5;
  data.label = "box";
  writeln("size ", data.size, " label ", data.label);
  data.size = 4.5;
}
