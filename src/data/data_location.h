// Source position record of the data scanner and parser: first line, first
// column, last line, last column. Columns on the first line start at 1, after
// a line break at 0; the last column is one past the token.
#pragma once

struct QorKalDataLocRecord {
  int first_line;
  int first_column;
  int last_line;
  int last_column;
};
#define KALDATA_LTYPE_IS_DECLARED 1
#define KALDATA_LTYPE_IS_TRIVIAL 1
