// An array of tuples whose data gives one item a component too many.
tuple Stock { string item; int count; float price; }
range Shelves = 1..2;
Stock shelf[Shelves] = ...;
execute { writeln(shelf); }
