#include "language/instance/prefix_stream.h"

prefix_streambuf::int_type prefix_streambuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (_atLineStart) {
    _atLineStart = false;
    _target->sputn(_prefix, _length);
  }
  char ch = traits_type::to_char_type(c);
  if (ch == '\n') _atLineStart = true;
  return _target->sputc(ch);
}
