// A script writes data text step by step: sets, indexed arrays, named tuples
// and escaped strings into memory, and one element into a file.
{string} Cities = {"Avon", "Bree"};
float dist[Cities][Cities] = [[0, 2.5], [2.5, 0]];
main {
  var out = new _QorKalDataOutputString();
  out.startElement("Cities");
  out.startSet();
  for (var c in thisKalModel.Cities) out.addStringItem(c);
  out.endSet();
  out.endElement();
  out.startElement("far");
  out.startIndexedArray();
  out.setItemStringIndex("Avon");
  out.addNumItem(1.25);
  out.setItemStringIndex("Bree \"B\"");
  out.addNumItem(1e-7);
  out.endIndexedArray();
  out.endElement();
  out.startElement("route");
  out.startNamedTuple();
  out.setItemName("from");
  out.addStringItem("Avon");
  out.setItemName("legs");
  out.addIntItem(3);
  out.endNamedTuple();
  out.endElement();
  write(out.getString());
  var file = new _QorKalDataOutputString("written.dat");
  file.startElement("n");
  file.addIntItem(12);
  file.endElement();
  file.close();
  writeln("file closed");
  out.close();
}
