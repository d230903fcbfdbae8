// Strings that hold quotes and backslashes print as they are from scripts,
// inside sets, arrays, tuples and tuple sets alike.
{string} Signs = {"say \"hi\"", "a\\b"};
string label[1..2] = ["it's \"on\"", "tab\there"];
tuple Note { string text; int page; }
{Note} Notes = {<"see \"p\"", 3>};
execute {
  writeln(Signs);
  writeln(label);
  writeln(Notes);
  for (var n in Notes) writeln(n, " ", n.text);
  writeln(label[1]);
}
