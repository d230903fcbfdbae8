#include "src/data/serializer.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <iostream>
#include <string>

#include "language/util/scoped_imbue.h"
#include "modelling/env/env.h"
#include "modelling/collections/set.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "modelling/expr/convert_num.h"

// ---- counting buffer ---------------------------------------------------------

counting_streambuf::int_type counting_streambuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  ++_count;
  return _wrapped->sputc(traits_type::to_char_type(c));
}

counting_streambuf::pos_type counting_streambuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                         std::ios_base::openmode) {
  if (off == 0 && dir == std::ios_base::cur) return pos_type(_count);
  return pos_type(off_type(-1));
}

OutputLimitReached::OutputLimitReached(long limit)
    : QorKalExceptionImpl(QorKalMessages::SERIALIZER_OUTPUT_LIMIT, std::to_string(limit)) {}

// ---- construction ----------------------------------------------------------------

QorKalDataSerializerI::QorKalDataSerializerI(QorEnvI* env, std::ostream& out, const char* header)
    : QorKalDataHandlerI(env), _out(&out) {
  setUp(header);
}

QorKalDataSerializerI::QorKalDataSerializerI(QorEnvI* env, const QorKalSettingsI& settings, std::ostream& out,
                                             const char* header)
    : QorKalDataHandlerI(env), _settings(&settings), _out(&out) {
  setUp(header);
}

QorKalDataSerializerI::QorKalDataSerializerI(QorEnvI* env, std::ostream* out, long precision)
    : QorKalDataHandlerI(env), _out(out), _ownsStream(true), _defaultPrecision(precision) {
  setUp(nullptr);
}

QorKalDataSerializerI::QorKalDataSerializerI(QorEnvI* env, long precision)
    : QorKalDataHandlerI(env), _out(new std::ostringstream), _ownsStream(true), _ownStringStream(true),
      _defaultPrecision(precision) {
  setUp(nullptr);
}

void QorKalDataSerializerI::setUp(const char* header) {
  _savedLocale = QorKalScopedImbue::SetImbue(*_out, "C");
  _verbatimStrings = _out == &std::cout || _out == &std::cerr;
  _startPosition = static_cast<long>(_out->tellp());
  if (header) {
    std::time_t now = std::time(nullptr);
    *_out << "// Generated on " << std::asctime(std::localtime(&now)) << "// " << header << std::endl;
  }
  _lineStart = static_cast<long>(_out->tellp());
  if (_lineStart < 0 && (_out == &std::cout || _out == &std::cerr)) {
    _out->clear();
    _counting = new counting_streambuf(_out->rdbuf());
    _out->rdbuf(_counting);
    _lineStart = static_cast<long>(_out->tellp());
    _startPosition = _lineStart;
  }
}

QorKalDataSerializerI::~QorKalDataSerializerI() {
  delete _printer;
  if (_out == &std::cout || _out == &std::cerr) {
    if (_counting) {
      _out->rdbuf(_counting->wrapped());
      delete _counting;
    }
    _out->imbue(_savedLocale);
  }
  if (_ownsStream) {
    _out->flush();
    delete _out;
  }
}

namespace {

const QorKalSettingsI& checked(const QorKalSettingsI* settings) {
  if (!settings) throw QorKalImplMissing(__FILE__, __LINE__);
  return *settings;
}

}  // namespace

QorKalDataSerializer::QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out)
    : QorKalDataSerializer(env, settings, out, static_cast<const char*>(nullptr)) {}

QorKalDataSerializer::QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out,
                                           long withHeader)
    : QorKalDataSerializer(env, settings, out, withHeader ? "" : static_cast<const char*>(nullptr)) {}

QorKalDataSerializer::QorKalDataSerializer(const QorEnv& env, const QorKalSettingsI* settings, std::ostream& out,
                                           const char* header)
    : _impl(nullptr) {
  const QorKalSettingsI& s = checked(settings);
  _impl = new (env.getImpl()) QorKalDataSerializerI(env.getImpl(), s, out, header);
}

QorKalDataSerializer::QorKalDataSerializer(const QorEnv& env, std::ostream& out)
    : _impl(new (env.getImpl()) QorKalDataSerializerI(env.getImpl(), out, nullptr)) {}

std::ostringstream& QorKalDataSerializerI::getStringStream() const {
  if (!_ownStringStream) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *static_cast<std::ostringstream*>(_out);
}

long QorKalDataSerializerI::displayWidth() const {
  return _settings ? _settings->getDisplayWidth() : _displayWidth;
}
long QorKalDataSerializerI::precision() const {
  return _settings ? _settings->getDisplayPrecision() : _defaultPrecision;
}
bool QorKalDataSerializerI::onePerLine() const { return _settings && _settings->isDisplayOnePerLine(); }
bool QorKalDataSerializerI::withIndex() const { return _settings && _settings->isDisplayWithIndex(); }

// ---- layout ----------------------------------------------------------------------

void QorKalDataSerializerI::checkOutputLimit(long position) const {
  if (_outputLimit < 0 || position - _startPosition < _outputLimit) return;
  throw OutputLimitReached(_outputLimit);
}

void QorKalDataSerializerI::newline(long position) {
  _lineStart = position;
  *_out << std::endl;
  _out->width(_indentation > 0 ? _indentation : 1);
  *_out << ' ';
}

void QorKalDataSerializerI::item() {
  if (_noSeparator) {
    _noSeparator = false;
    return;
  }
  long p = outPos();
  checkOutputLimit(p);
  if (!_sameLine || availableWidth(p) <= 0) newline(p);
  *_out << ' ';
}

void QorKalDataSerializerI::prefix() {
  item();
  _noSeparator = true;
}

void QorKalDataSerializerI::open() {
  _indentation += 4;
  item();
  _noSeparator = true;
}

void QorKalDataSerializerI::close() {
  _noSeparator = false;
  _indentation -= 4;
}

// ---- protocol ----------------------------------------------------------------------

void QorKalDataSerializerI::startElement(char const* name, long) {
  *_out << name << " = ";
  _indentation = 4;
  _noSeparator = true;
}

void QorKalDataSerializerI::endElement() {
  *_out << ";" << std::endl;
  _lineStart = outPos();
  _indentation = 0;
}

void QorKalDataSerializerI::setElement(QorKalElementI& element) { printElement(element); }

void QorKalDataSerializerI::invoke(char const*, char const* function) {
  *_out << "// invoke " << function << std::endl;
}

void QorKalDataSerializerI::startArray() {
  open();
  *_out << "[";
}
void QorKalDataSerializerI::endArray() {
  close();
  *_out << "]";
}
void QorKalDataSerializerI::startIndexedArray() {
  open();
  *_out << "#[";
}
void QorKalDataSerializerI::endIndexedArray() {
  close();
  *_out << "]#";
}
void QorKalDataSerializerI::startTuple() {
  open();
  *_out << "<";
}
void QorKalDataSerializerI::endTuple() {
  close();
  *_out << ">";
}
void QorKalDataSerializerI::startNamedTuple() {
  open();
  *_out << "#<";
}
void QorKalDataSerializerI::endNamedTuple() {
  close();
  *_out << ">#";
}
void QorKalDataSerializerI::startSet() {
  open();
  *_out << "{";
}
void QorKalDataSerializerI::endSet() {
  close();
  *_out << "}";
}
void QorKalDataSerializerI::startItemTupleIndex() {
  open();
  *_out << "<";
}
void QorKalDataSerializerI::endItemTupleIndex(long withColon) {
  close();
  *_out << ">";
  if (withColon) *_out << ":";
}

void QorKalDataSerializerI::setItemIntIndex(long index) {
  prefix();
  *_out << index << ":";
}
void QorKalDataSerializerI::setItemNumIndex(double index) {
  prefix();
  PrintNum(*_out, index, precision());
  *_out << ":";
}
void QorKalDataSerializerI::setItemStringIndex(char const* index) {
  prefix();
  printString(index);
  *_out << ":";
}
void QorKalDataSerializerI::setItemName(char const* name) {
  prefix();
  *_out << name << ":";
}

void QorKalDataSerializerI::addIntItem(long value) {
  item();
  *_out << value;
}
void QorKalDataSerializerI::addNumItem(double value) {
  item();
  printNum(value);
}
void QorKalDataSerializerI::addStringItem(char const* value) {
  item();
  printString(value);
}

QorKalElementI* QorKalDataSerializerI::getElement(char const*) const {
  throw QorKalExceptionImpl(QorKalMessages::SERIALIZER_NOT_SUPPORTED, "getElement");
}

void QorKalDataSerializerI::executePrepare(char const* text) {
  *_out << "prepare {" << std::endl << text << std::endl << "}";
}

// ---- values ---------------------------------------------------------------------------

void QorKalDataSerializerI::printInt(long value) { *_out << value; }

void QorKalDataSerializerI::printNum(double value) { PrintNum(*_out, value, precision()); }

void QorKalDataSerializerI::printString(const char* text) {
  PrintString(*_out, text, _verbatimStrings, !_verbatimStrings);
}

void QorKalDataSerializerI::printComment(const char* text) {
  *_out << "/* " << text << " */" << std::endl;
  _lineStart = outPos();
}

void QorKalDataSerializerI::PrintNum(std::ostream& out, double x, long precision) {
  if (x < -DBL_MAX) {
    out << "-Infinity";
  } else if (x > DBL_MAX) {
    out << "Infinity";
  } else if (x == -9007199254740991.0) {
    out << "-maxint";
  } else if (x == 9007199254740991.0) {
    out << "maxint";
  } else if (std::isnan(x)) {
    out << "NaN";
  } else {
    char buffer[30];
    int status = 0;
    convertQorNum(buffer, sizeof buffer, std::fabs(x), static_cast<int>(precision), &status);
    if (x < 0) out << "-";
    out << buffer;
  }
}

void QorKalDataSerializerI::PrintNumRange(std::ostream& out, double lb, double ub, long precision) {
  out << "[";
  PrintNum(out, lb, precision);
  out << ",";
  PrintNum(out, ub, precision);
  out << "]";
}

namespace {

void escapeByte(std::ostream& out, unsigned char c, const std::ctype<char>& ct) {
  switch (c) {
    case '"': out << "\\\""; return;
    case '\\': out << "\\\\"; return;
    case '\b': out << "\\b"; return;
    case '\t': out << "\\t"; return;
    case '\n': out << "\\n"; return;
    case '\f': out << "\\f"; return;
    case '\r': out << "\\r"; return;
    default: break;
  }
  if (c < 0x80 && ct.is(std::ctype_base::print, static_cast<char>(c))) {
    out << static_cast<char>(c);
  } else {
    static const char digits[] = "0123456789ABCDEF";
    out << "\\x";
    if (c >= 16) out << digits[c >> 4];
    out << digits[c & 15];
  }
}

}  // namespace

void QorKalDataSerializerI::PrintString(std::ostream& out, const char* text, long verbatim, long byteByByte) {
  if (verbatim && !byteByByte) {
    out << '"' << text << '"' << std::flush;
    return;
  }
  const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(out.getloc());
  out << '"';
  if (!verbatim && MB_CUR_MAX > 1) {
    std::mbstate_t state{};
    const char* p = text;
    size_t rest = std::strlen(text);
    while (*p) {
      size_t n = std::mbrlen(p, rest, &state);
      if (n == (size_t)-1 || n == (size_t)-2 || n == 0) break;
      if (n == 1) {
        escapeByte(out, static_cast<unsigned char>(*p), ct);
      } else {
        out.write(p, static_cast<std::streamsize>(n));
      }
      p += n;
      rest -= n;
    }
  } else {
    for (const char* p = text; *p; ++p) escapeByte(out, static_cast<unsigned char>(*p), ct);
  }
  out << '"';
}

// ---- sets ------------------------------------------------------------------------------

namespace {

// Restores the layout flag when printing leaves, also by an exception.
class SameLineScope {
public:
  SameLineScope(QorKalDataSerializerI& s, bool value) : _s(s), _saved(s.isSameLine()) { s.setSameLine(value); }
  ~SameLineScope() { _s.setSameLine(_saved); }

private:
  QorKalDataSerializerI& _s;
  bool _saved;
};

}  // namespace

void QorKalDataSerializerI::printSet(const QorIntSetI* set) {
  startSet();
  if (set) {
    SameLineScope scope(*this, !onePerLine());
    for (QorInt i = 0, n = set->getSize(); i < n; ++i) addIntItem(set->getValue(i));
  }
  endSet();
}

void QorKalDataSerializerI::printSet(const QorNumSetI* set) {
  startSet();
  if (set) {
    SameLineScope scope(*this, !onePerLine());
    for (QorInt i = 0, n = set->getSize(); i < n; ++i) addNumItem(set->getValue(i));
  }
  endSet();
}

void QorKalDataSerializerI::printSymbolSet(const QorAnySetI* set) {
  startSet();
  if (set) {
    SameLineScope scope(*this, !onePerLine());
    for (QorInt i = 0, n = set->getSize(); i < n; ++i) addStringItem(set->getStringValue(i));
  }
  endSet();
}
