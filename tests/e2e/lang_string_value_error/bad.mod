// A text that is not a whole number is refused where it is read.
{string} Codes = {"12", "4x"};
int code[c in Codes] = intValue(c);
main { writeln(thisKalModel.code); }
