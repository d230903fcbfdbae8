// Terminal column widths of Unicode text, for aligned log columns.
#pragma once

// Columns of one code point: 0 for U+0000 and non-spacing marks, -1 for
// control codes, 2 for East Asian wide and full-width forms, 1 otherwise.
int mk_wcwidth(int codePoint);

// Columns of a NUL-terminated UTF-8 text; its byte length when the text is
// not well-formed UTF-8.
long QacUTF8Width(const char* text);
