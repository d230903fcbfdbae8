// Non-generated half of the data scanner: positions, buffers, number
// conversion and lexical errors.
#include "src/data/data_scanner.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "data_parser.hpp"
#include "language/compiler/parser.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "src/data/data_parser.h"

QorKalDataScanner::QorKalDataScanner(QorKalDataParser const& parser)
    : QorEnvObjectI(parser.getEnv()), _parser(parser), _multiByte(MB_CUR_MAX > 1) {
  createLexer();
}

QorKalDataScanner::~QorKalDataScanner() { destroyLexer(); }

void QorKalDataScanner::restart(std::istream& stream, char const* name) {
  _stream = &stream;
  _name = name;
  _buffer.clear();
  _depth = 0;
  resetLexer();
}

void QorKalDataScanner::setDebug(long on) { setLexerDebug(on ? 1 : 0); }

int QorKalDataScanner::lex(KALDATA_STYPE* value, QorKalDataLocRecord* location) {
  _current = location;
  try {
    return nextToken(value, location);
  } catch (QorKalScannerError& e) {
    _parser.errorHandler().fatal(e.getKalMessage(), *getLoc(nullptr));
    return -1;
  }
}

void QorKalDataScanner::actionLoc(QorKalDataLocRecord* loc, int line, int length) {
  loc->first_line = loc->last_line;
  loc->first_column = loc->last_column;
  if (line == loc->last_line) {
    loc->last_column = loc->first_column + length;
  } else {
    loc->last_column = 0;
  }
  loc->last_line = line;
}

int QorKalDataScanner::readInput(char* buffer, int max) {
  // Pieces of at most 8192 bytes, until the room is full or the stream ends.
  int total = 0;
  while (_stream && total < max && _stream->good()) {
    int want = max - total < 8192 ? max - total : 8192;
    _stream->read(buffer + total, want);
    std::streamsize got = _stream->gcount();
    if (_stream->bad()) return total;
    if (got <= 0) break;
    total += static_cast<int>(got);
  }
  return total;
}

void QorKalDataScanner::newBuffer(QorKalDataLocRecord* loc) {
  _startLine = loc->first_line;
  _startColumn = loc->first_column;
  _buffer.clear();
}

char const* QorKalDataScanner::getBuffer(QorKalDataLocRecord* loc) {
  loc->first_line = _startLine;
  loc->first_column = _startColumn;
  _takenSlot ^= 1;
  _taken[_takenSlot].swap(_buffer);
  _buffer.clear();
  return _taken[_takenSlot].c_str();
}

char const* QorKalDataScanner::collected() const { return _buffer.c_str(); }

void QorKalDataScanner::startBlock(QorKalDataLocRecord* loc) {
  newBuffer(loc);
  _depth = 0;
  _buffer.push_back('{');
  _depth = 1;
}

// Appends a run of string bytes. In a multi-byte locale columns count
// characters, and a character cut by a line break or a quote is refused.
void QorKalDataScanner::appendStringRun(char const* text, int length, QorKalDataLocRecord* loc) {
  if (!_multiByte) {
    _buffer.append(text, length);
    return;
  }
  std::mbstate_t state{};
  int pos = 0;
  int chars = 0;
  while (pos < length) {
    size_t n = std::mbrlen(text + pos, length - pos, &state);
    if (n == (size_t)-2) {
      // Incomplete character at the end of the run: what follows is a quote or
      // a line break, which cannot complete it.
      errorFallthrough(std::string(text + pos, length - pos).c_str());
    }
    if (n == (size_t)-1 || n == 0) {
      state = std::mbstate_t{};
      n = 1;  // an invalid byte counts as one column
    }
    pos += static_cast<int>(n);
    ++chars;
  }
  if (loc->first_line == loc->last_line) loc->last_column = loc->first_column + chars;
  _buffer.append(text, length);
}

char const* QorKalDataScanner::tokenText(char const* text, int length) {
  _tokenSlot = (_tokenSlot + 1) & 3;
  _tokens[_tokenSlot].assign(text, length);
  return _tokens[_tokenSlot].c_str();
}

long QorKalDataScanner::toInt(char const* text) {
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (errno == ERANGE) {
    _parser.error(value == LONG_MIN ? "integer underflow" : "integer overflow", nullptr);
  } else if (end == nullptr || *end != '\0') {
    _parser.error("integer conversion", nullptr);
  }
  return value;
}

double QorKalDataScanner::toFloat(char const* text) {
  char* end = nullptr;
  errno = 0;
  double value = QorStrtod(text, &end);
  bool rangeError = errno == ERANGE;
  // A literal beyond the largest double overflows even when the converter
  // sets no range error (1e400): it never silently reads as infinity.
  bool beyond = value > 1.7976931348623157e308 || value < -1.7976931348623157e308;
  if (beyond) {
    _parser.error("float overflow", nullptr);
  } else if (rangeError) {
    if (value == 0.0) _parser.error("float underflow", nullptr);
  } else if (end == nullptr || *end != '\0') {
    _parser.error("float conversion", nullptr);
  }
  return value;
}

int QorKalDataScanner::customOrIdentifier(char const* text, long endingLength, int customToken) {
  return _parser.hasCustomHandler(text, endingLength) ? customToken : IDENTIFIER;
}

QorKalLocationI const* QorKalDataScanner::getLoc(QorKalDataLocRecord const* loc) const {
  if (!loc) loc = _current;
  if (!loc) return &QorKalLocationI::UNKNOWN;
  return QorKalLocationI::GetLocation(_parser.handler().getEnv(), loc->first_line, loc->first_column,
                                      loc->last_line, loc->last_column, _name);
}

void QorKalDataScanner::saveLoc() {
  if (_current) {
    _saved = *_current;
  } else {
    _saved.first_line = -1;
  }
}

QorKalLocationI const* QorKalDataScanner::getSavedLoc() const {
  if (_saved.first_line == -1) return &QorKalLocationI::UNKNOWN;
  return getLoc(&_saved);
}

void QorKalDataScanner::errorIllegalChar(char const* text, QorKalDataLocRecord*) const {
  throw QorKalScannerError(QorKalMessageImpl(QorKalMessages::SCANNER_ILLEGAL_CHAR_IN_DATA, text));
}

void QorKalDataScanner::errorInvalidEscape(char const* text) const {
  throw QorKalScannerError(QorKalMessageImpl(QorKalMessages::SCANNER_INVALID_ESCAPE, text));
}

void QorKalDataScanner::errorUnterminated(char const* what, char const* text) const {
  throw QorKalScannerError(QorKalMessageImpl(QorKalMessages::SCANNER_UNTERMINATED, what, text));
}

void QorKalDataScanner::errorEOF(char const* what) const {
  throw QorKalScannerError(QorKalMessageImpl(QorKalMessages::SCANNER_EOF_UNEXPECTED, what));
}

void QorKalDataScanner::errorFallthrough(char const* text) const {
  throw QorKalScannerFallthroughError(QorKalMessageImpl(QorKalMessages::SCANNER_FALLTHROUGH, text));
}

void QorKalDataScanner::scannerFailure(char const* message) {
  throw QorKalScannerError(QorKalMessageImpl(QorKalMessages::SCANNER_ERROR, message));
}
