// Short decimal text of a double for data files, XML documents and reports.
#pragma once

// Writes |x| into out with at most precision+1 significant digits (-1: 14),
// no trailing zeros, "." as decimal point; sets *status to 0, or to -1 with
// the text "?" when x is not finite. Returns the length of the text.
int convertQorNum(char* out, unsigned long size, double x, int precision, int* status);
