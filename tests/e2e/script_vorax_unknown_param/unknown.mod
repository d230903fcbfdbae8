// Assigning a name that is no solver parameter stops the script with the name alone.
dvar float x in 0..10;
maximize x;
subject to { c: x <= 5; }
main {
  thisKalModel.generate();
  vorax.tilim = 3;
  writeln("tilim ", vorax.tilim);
  vorax.tilimit = 3;
  writeln("not reached");
}
