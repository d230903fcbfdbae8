// An output stream that writes a fixed prefix before the first character of
// every line it passes on to another stream buffer.
#pragma once

#include <ostream>
#include <streambuf>

class prefix_streambuf : public std::streambuf {
public:
  // The prefix is not copied: it must outlive the buffer.
  prefix_streambuf(std::streambuf* target, const char* prefix, std::streamsize length)
      : _target(target), _prefix(prefix), _length(length) {}

protected:
  int_type overflow(int_type c) override;

private:
  std::streambuf* _target;
  const char* _prefix;
  std::streamsize _length;
  bool _atLineStart = true;
};

class prefix_ostream : public std::ostream {
public:
  prefix_ostream(std::streambuf* target, const char* prefix, std::streamsize length)
      : std::ostream(nullptr), _buffer(new prefix_streambuf(target, prefix, length)) {
    rdbuf(_buffer);
  }
  ~prefix_ostream() override { delete _buffer; }
  prefix_ostream(const prefix_ostream&) = delete;
  prefix_ostream& operator=(const prefix_ostream&) = delete;

private:
  prefix_streambuf* _buffer;
};
