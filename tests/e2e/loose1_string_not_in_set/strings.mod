// Strings outside their set, or moved past its end, are named in the message.
{string} Cities = {"Oslo", "Rome", "New York"};
int k = ord(Cities, "Paris");
string after = next(Cities, "New York");
string before = prevc(Cities, "Lima");
execute { writeln(k); }
execute { writeln(after); }
execute { writeln(before); }
dvar int x[Cities] in 0..5;
subject to {
  forall(c in Cities) x[c] >= ord(Cities, "zz");
}
