// A tuple set of n rows, read from a CSV file or from a data file.
tuple Row { int id; string name; float value; }
{Row} Rows = ...;
execute { writeln(Rows.size); }
