// A float literal beyond the largest double is an overflow, not infinity.
float big = ...;
float small = ...;
execute { writeln(big, " ", small); }
