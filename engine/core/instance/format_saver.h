// Puts a stream's precision and format flags back on every exit.
#pragma once

#include <ios>

class QacStreamFormatSaver {
 public:
  explicit QacStreamFormatSaver(std::ios_base& stream)
      : _stream(stream), _flags(stream.flags()), _precision(stream.precision()) {}
  ~QacStreamFormatSaver() { restore(); }
  void restore() {
    _stream.flags(_flags);
    _stream.precision(_precision);
  }
  QacStreamFormatSaver(const QacStreamFormatSaver&) = delete;
  QacStreamFormatSaver& operator=(const QacStreamFormatSaver&) = delete;

 private:
  std::ios_base& _stream;
  std::ios_base::fmtflags _flags;
  std::streamsize _precision;
};
