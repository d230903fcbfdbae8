#include "engine/model/text/scanner.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

struct TokenName {
  int token;
  const char* display;
};

// The parser's token table in order, with the texts of syntax errors.
constexpr TokenName kTokenTable[] = {
    {QacLaTokEnd, "$end"},
    {-1, "error"},
    {-2, "$undefined"},
    {QacLaTokIdentifier, "identifier"},
    {QacLaTokConstant, "constant"},
    {QacLaTokYesNo, "yesno"},
    {QacLaTokVersionNumber, "version number"},
    {';', "';'"},
    {QacLaTokSearchOpen, "search {"},
    {QacLaTokParametersOpen, "parameters {"},
    {QacLaTokInternalsOpen, "internals {"},
    {QacLaTokStartingPointOpen, "startingPoint {"},
    {QacLaTokKPIsOpen, "KPIs {"},
    {QacLaTokMalformed, "malformed constant"},
    {QacLaTokDiv, "div"},
    {QacLaTokNe, "!="},
    {QacLaTokAnd, "&&"},
    {QacLaTokOr, "||"},
    {QacLaTokDotDot, ".."},
    {QacLaTokEq, "=="},
    {QacLaTokLe, "<="},
    {QacLaTokGe, ">="},
    {QacLaTokImplies, "=>"},
    {QacLaTokIds, "ids"},
    {QacLaTokArchitecture, "architecture"},
    {QacLaTokVersion, "version"},
    {QacLaTokPresent, "present"},
    {QacLaTokAbsent, "absent"},
    {QacLaTokOptional, "optional"},
    {QacLaTokLet, "let"},
    {QacLaTokSet, "set"},
    {QacLaTokObjectIDs, "ObjectIDs"},
    {QacLaTokArchBits, "ArchBits"},
    {QacLaTokZTRVersion, "ZTRVersion"},
    {'=', "'='"},
    {',', "','"},
    {'<', "'<'"},
    {'>', "'>'"},
    {'-', "'-'"},
    {'+', "'+'"},
    {'*', "'*'"},
    {'/', "'/'"},
    {'%', "'%'"},
    {'^', "'^'"},
    {'!', "'!'"},
    {QacLaTokUnaryMinus, "unaryminus"},
    {'(', "'('"},
    {')', "')'"},
    {'[', "'['"},
    {']', "']'"},
    {QacLaTokTransitionMatrix, "transitionMatrix"},
    {QacLaTokMatrixSize, "matrixSize"},
    {QacLaTokCompacted, "compacted"},
    {QacLaTokSemiConvex, "semiConvex"},
    {QacLaTokLMinForTI, "lMinForTI"},
    {QacLaTokLMinForTIUsingWildcard, "lMinForTIUsingWildcard"},
    {QacLaTokWildcardIndex, "wildcardIndex"},
    {QacLaTokMatrix, "matrix"},
    {QacLaTokMapping, "mapping"},
    {':', "':'"},
    {'{', "'{'"},
    {'}', "'}'"},
};

struct Word {
  const char* text;
  int token;
};
constexpr Word kCompatibilityWords[] = {{"let", QacLaTokLet},
                                        {"set", QacLaTokSet},
                                        {"ObjectIDs", QacLaTokObjectIDs},
                                        {"ArchBits", QacLaTokArchBits},
                                        {"ZTRVersion", QacLaTokZTRVersion},
                                        {"mod", '%'}};
constexpr Word kInternalsWords[] = {
    {"ids", QacLaTokIds}, {"architecture", QacLaTokArchitecture}, {"version", QacLaTokVersion}};
constexpr Word kMatrixWords[] = {{"matrixSize", QacLaTokMatrixSize},
                                 {"compacted", QacLaTokCompacted},
                                 {"semiConvex", QacLaTokSemiConvex},
                                 {"lMinForTI", QacLaTokLMinForTI},
                                 {"lMinForTIUsingWildcard", QacLaTokLMinForTIUsingWildcard},
                                 {"wildcardIndex", QacLaTokWildcardIndex},
                                 {"matrix", QacLaTokMatrix},
                                 {"mapping", QacLaTokMapping}};

constexpr std::size_t kMaxIncludeDepth = 100;

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\b' || c == '\v' || c == '\f'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordChar(int c) { return isLetter(c) || isDigit(c) || c == '_'; }

template <std::size_t N>
int findWord(const Word (&words)[N], std::string_view text) {
  for (const Word& w : words)
    if (text == w.text) return w.token;
  return 0;
}

// Three or four groups of digits separated by single points.
bool isVersionText(std::string_view t) {
  int groups = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == start) return false;
    ++groups;
    if (i == t.size()) break;
    if (t[i] != '.') return false;
    ++i;
  }
  return groups == 3 || groups == 4;
}

}  // namespace

const char* QacLaTokenDisplayName(int token) {
  static thread_local char single[4];
  for (const TokenName& t : kTokenTable)
    if (t.token == token) return t.display;
  single[0] = '\'';
  single[1] = char(token);
  single[2] = '\'';
  single[3] = 0;
  return single;
}

int QacLaTokenTableIndex(int token) {
  int i = 0;
  for (const TokenName& t : kTokenTable) {
    if (t.token == token) return i;
    ++i;
  }
  return i;
}

bool QacLaHasZtrExtension(const char* name) {
  std::size_t n = std::strlen(name);
  return n > 4 && std::strcmp(name + n - 4, ".ztr") == 0;
}

QacLaScanner::QacLaScanner(QacLaErrorReporter* reporter, QacLaModel* model, QacLaScanSwitches* switches)
    : _reporter(reporter), _model(model), _switches(switches) {}

void QacLaScanner::pushText(std::string text, const char* name) {
  Input input;
  input.data = std::move(text);
  input.name = name ? _model->copyFileName(name) : nullptr;
  if (input.data.compare(0, 3, "\xEF\xBB\xBF") == 0) input.pos = input.lineStart = 3;
  _inputs.push_back(std::move(input));
}

bool QacLaScanner::pushFile(const char* name, const QacLaLocation& location, bool forced) {
  if (!forced && _switches->forbidIncludes) {
    _reporter->errorIncludeForbidden(location);
    return false;
  }
  // A file that includes itself would never end.
  if (_inputs.size() >= kMaxIncludeDepth) {
    _reporter->errorFromSystem(location, "too many nested #include files");
    return false;
  }
  if (!QacLaHasZtrExtension(name)) {
    _reporter->errorFileNameNotZTR(location, name);
    return false;
  }
  std::string path;
  std::ifstream file;
  if (!_inputs.empty() && in().name) {
    const char* includer = in().name;
    const char* slash = nullptr;
    for (const char* p = includer; *p; ++p)
      if (*p == '/' || *p == '\\') slash = p;
    if (slash) {
      path.assign(includer, std::size_t(slash - includer + 1));
      path += name;
      file.open(path, std::ios::binary);
    }
  }
  if (!file.is_open()) {
    path = name;
    file.open(path, std::ios::binary);
  }
  if (!file.is_open()) {
    _reporter->errorCantOpen(location, name);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    _reporter->errorReadingFile(QacLaLocation(), path.c_str());
    return false;
  }
  pushText(std::move(text), path.c_str());
  return true;
}

int QacLaScanner::peekChar(std::size_t ahead) {
  Input& i = in();
  std::size_t p = i.pos + ahead;
  return p < i.data.size() ? static_cast<unsigned char>(i.data[p]) : -1;
}

void QacLaScanner::newLine(std::size_t breakLength) {
  Input& i = in();
  i.pos += breakLength;
  i.lineStart = i.pos;
  ++i.line;
}

bool QacLaScanner::skipLineBreak() {
  int c = peekChar();
  if (c == '\n') {
    newLine(1);
    return true;
  }
  if (c == '\r') {
    newLine(peekChar(1) == '\n' ? 2 : 1);
    return true;
  }
  return false;
}

void QacLaScanner::skipToLineEnd() {
  Input& i = in();
  while (i.pos < i.data.size() && i.data[i.pos] != '\n' && i.data[i.pos] != '\r') ++i.pos;
}

bool QacLaScanner::skipBlockComment() {
  while (true) {
    int c = peekChar();
    if (c < 0) {
      _reporter->errorCommentEOF(here());
      return false;
    }
    if (c == '*' && peekChar(1) == '/') {
      in().pos += 2;
      return true;
    }
    if (!skipLineBreak()) ++in().pos;
  }
}

QacLaLocation QacLaScanner::at(std::size_t pos) {
  Input& i = in();
  return QacLaLocation(i.name, i.line, long(pos - i.lineStart) + 1, i.lineDirectiveFile, i.lineDirectiveLine);
}

QacLaLocation QacLaScanner::here() { return at(in().pos); }

void QacLaScanner::setLocation(QacLaBisonLocation& location, std::size_t start, std::size_t end) {
  Input& i = in();
  location.firstLine = location.lastLine = i.line;
  location.firstColumn = long(start - i.lineStart) + 1;
  location.lastColumn = long(end - i.lineStart);
  location.fileName = i.name;
  location.lineDirectiveFile = i.lineDirectiveFile;
  location.lineDirectiveLine = i.lineDirectiveLine;
}

int QacLaScanner::endOfStream() {
  _ended = true;
  return QacLaTokEnd;
}

int QacLaScanner::lex(QacLaTokenValue& value, QacLaBisonLocation& location) {
  value = QacLaTokenValue();
  if (_ended || _inputs.empty()) return endOfStream();
  while (true) {
    Input& i = in();
    if (i.pos >= i.data.size()) {
      if (_inputs.size() == 1) {
        setLocation(location, i.pos, i.pos);
        return endOfStream();
      }
      _inputs.pop_back();
      continue;
    }
    std::size_t start = i.pos;
    int c = static_cast<unsigned char>(i.data[start]);
    if (isBlank(c)) {
      ++i.pos;
      continue;
    }
    if (skipLineBreak()) continue;
    if (c == '#' && start == i.lineStart && (isLetter(peekChar(1)) || isDigit(peekChar(1)))) {
      if (!directive()) return endOfStream();
      continue;
    }
    if (c == '/' && peekChar(1) == '/') {
      skipToLineEnd();
      continue;
    }
    if (c == '/' && peekChar(1) == '*') {
      i.pos += 2;
      if (!skipBlockComment()) return endOfStream();
      continue;
    }
    if (c == '"') {
      bool atEnd = false;
      QacLaLocation open = here();
      bool ok = scanQuoted(atEnd);
      if (atEnd) return endOfStream();
      if (!ok) continue;
      Input& j = in();
      location.firstLine = open.line;
      location.firstColumn = open.column;
      location.lastLine = j.line;
      location.lastColumn = long(j.pos - j.lineStart);
      location.fileName = j.name;
      location.lineDirectiveFile = j.lineDirectiveFile;
      location.lineDirectiveLine = j.lineDirectiveLine;
      value.text = _text.c_str();
      return QacLaTokIdentifier;
    }
    if (isDigit(c)) {
      int token = scanNumber(value);
      setLocation(location, start, in().pos);
      return token;
    }
    if (isLetter(c) || c == '_') {
      std::size_t end = start;
      while (end < i.data.size() && isWordChar(static_cast<unsigned char>(i.data[end]))) ++end;
      i.pos = end;
      setLocation(location, start, end);
      return scanWord(value, start, end);
    }
    int next = peekChar(1);
    int token = 0;
    std::size_t length = 2;
    switch (c) {
      case '.': token = next == '.' ? QacLaTokDotDot : 0; break;
      case '=': token = next == '=' ? QacLaTokEq : next == '>' ? QacLaTokImplies : 0; break;
      case '!': token = next == '=' ? QacLaTokNe : 0; break;
      case '<': token = next == '=' ? QacLaTokLe : 0; break;
      case '>': token = next == '=' ? QacLaTokGe : 0; break;
      case '&': token = next == '&' ? QacLaTokAnd : 0; break;
      case '|': token = next == '|' ? QacLaTokOr : 0; break;
      default: break;
    }
    if (!token) {
      length = 1;
      if (std::strchr("=()+-*/^,[]%!<>;{}:", c) && c != 0) token = c;
    }
    if (!token) {
      char text[2] = {char(c), 0};
      _reporter->errorFromFlex(here(), text);
      return endOfStream();
    }
    i.pos += length;
    setLocation(location, start, i.pos);
    return token;
  }
}

int QacLaScanner::scanNumber(QacLaTokenValue& value) {
  Input& i = in();
  const std::string& d = i.data;
  std::size_t start = i.pos, p = i.pos;
  auto digit = [&](std::size_t k) { return k < d.size() && isDigit(static_cast<unsigned char>(d[k])); };
  auto ch = [&](std::size_t k) { return k < d.size() ? static_cast<unsigned char>(d[k]) : -1; };
  auto runOn = [&](bool letters) {
    while (p < d.size()) {
      int c = ch(p);
      if (isDigit(c) || c == '.' || (letters && (isLetter(c) || c == '_'))) {
        ++p;
      } else {
        break;
      }
    }
    i.pos = p;
    return int(QacLaTokMalformed);
  };
  while (digit(p)) ++p;
  if (ch(p) == '.' && ch(p + 1) == '.') {
    // Digits directly before a range: an integer.
    long long v = 0;
    auto r = std::from_chars(d.data() + start, d.data() + p, v);
    value.number = r.ec == std::errc() ? double(v) : 0.0;
    if (r.ec != std::errc()) std::from_chars(d.data() + start, d.data() + p, value.number);
    i.pos = p;
    return QacLaTokConstant;
  }
  if (ch(p) == '.') {
    ++p;
    std::size_t fraction = p;
    while (digit(p)) ++p;
    if (p > fraction && ch(p) == '.') {
      runOn(false);
      std::string_view text(d.data() + start, p - start);
      if (_switches->versionNumbers && isVersionText(text)) {
        _text.assign(text);
        value.text = _text.c_str();
        return QacLaTokVersionNumber;
      }
      return QacLaTokMalformed;
    }
  }
  if (ch(p) == 'e' || ch(p) == 'E') {
    ++p;
    if (ch(p) == '+' || ch(p) == '-') ++p;
    std::size_t expDigits = p;
    while (digit(p)) ++p;
    if (p == expDigits || isLetter(ch(p)) || ch(p) == '.' || ch(p) == '_') return runOn(true);
  }
  i.pos = p;
  auto r = std::from_chars(d.data() + start, d.data() + p, value.number);
  if (r.ec == std::errc::result_out_of_range) {
    std::string_view text(d.data() + start, p - start);
    bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    value.number = tiny ? 0.0 : HUGE_VAL;
  }
  return QacLaTokConstant;
}

int QacLaScanner::scanWord(QacLaTokenValue& value, std::size_t start, std::size_t end) {
  std::string_view w(in().data.data() + start, end - start);
  if (w == "div") return QacLaTokDiv;
  if (w == "present") return QacLaTokPresent;
  if (w == "absent") return QacLaTokAbsent;
  if (w == "optional") return QacLaTokOptional;
  if (w == "transitionMatrix") return QacLaTokTransitionMatrix;
  if (w == "inf") {
    value.number = HUGE_VAL;
    return QacLaTokConstant;
  }
  if (w == "intmax" || w == "intmin") {
    value.number = w == "intmax" ? 9007199254740991.0 : -9007199254740991.0;
    return QacLaTokConstant;
  }
  if (w == "intervalmax" || w == "intervalmin") {
    value.number = w == "intervalmax" ? 4503599627370494.0 : -4503599627370494.0;
    return QacLaTokConstant;
  }
  if (_switches->compatibilityKeywords())
    if (int t = findWord(kCompatibilityWords, w)) return t;
  if (_switches->inInternals)
    if (int t = findWord(kInternalsWords, w)) return t;
  if (_switches->inTransitionMatrix) {
    if (int t = findWord(kMatrixWords, w)) return t;
    if (w == "yes" || w == "no") {
      value.yesno = w == "yes" ? 1 : 0;
      return QacLaTokYesNo;
    }
  }
  _text.assign(w);
  value.text = _text.c_str();
  return QacLaTokIdentifier;
}

bool QacLaScanner::scanQuoted(bool& atEnd) {
  _text.clear();
  Input& i = in();
  ++i.pos;
  while (true) {
    int c = peekChar();
    if (c < 0) {
      _reporter->errorUnterminatedString(here());
      atEnd = true;
      return false;
    }
    if (c == '"') {
      ++i.pos;
      return true;
    }
    if (c == '\n' || c == '\r') {
      _reporter->errorUnterminatedString(here());
      skipLineBreak();
      return false;
    }
    if (c != '\\') {
      _text.push_back(char(c));
      ++i.pos;
      continue;
    }
    int e = peekChar(1);
    const char* escapes = "btnfr";
    const char* replaced = "\b\t\n\f\r";
    const char* found = e > 0 ? std::strchr(escapes, e) : nullptr;
    if (found) {
      _text.push_back(replaced[found - escapes]);
      i.pos += 2;
    } else if (e == '"' || e == '\\') {
      _text.push_back(char(e));
      i.pos += 2;
    } else if (e == '\n' || e == '\r') {
      ++i.pos;
      skipLineBreak();
    } else {
      _text.push_back('\\');
      ++i.pos;
    }
  }
}

bool QacLaScanner::directive() {
  Input& i = in();
  QacLaLocation where = here();
  std::size_t p = i.pos + 1;
  while (p < i.data.size() &&
         (isLetter(static_cast<unsigned char>(i.data[p])) || isDigit(static_cast<unsigned char>(i.data[p]))))
    ++p;
  std::string_view word(i.data.data() + i.pos + 1, p - i.pos - 1);
  i.pos = p;
  if (word == "include") return includeDirective();
  if (word == "line") return lineDirective();
  _reporter->errorUnrecognizedDirective(where);
  return true;
}

bool QacLaScanner::includeDirective() {
  while (peekChar() == ' ' || peekChar() == '\t') ++in().pos;
  int c = peekChar();
  if (c < 0) return false;
  if (c != '"') {
    _reporter->errorWrongIncludeDirective(here());
    skipToLineEnd();
    return true;
  }
  Input& i = in();
  std::size_t nameStart = i.pos + 1, p = nameStart;
  while (p < i.data.size() && i.data[p] != '"' && i.data[p] != '\n' && i.data[p] != '\r') ++p;
  if (p >= i.data.size() || i.data[p] != '"') {
    _reporter->errorWrongIncludeDirective(here());
    skipToLineEnd();
    return true;
  }
  std::string name(i.data, nameStart, p - nameStart);
  QacLaLocation location = here();
  i.pos = p + 1;
  return pushFile(name.c_str(), location, false);
}

bool QacLaScanner::lineDirective() {
  while (peekChar() == ' ' || peekChar() == '\t') ++in().pos;
  Input& i = in();
  int c = peekChar();
  if (c < 0) return false;
  QacLaLocation where = here();
  if (c == 'o' && peekChar(1) == 'f' && peekChar(2) == 'f') {
    i.pos += 3;
    if (_switches->honourLineDirectives) {
      i.lineDirectiveFile = nullptr;
      i.lineDirectiveLine = -1;
    }
    return afterDirective();
  }
  if (!isDigit(c)) {
    _reporter->errorWrongLineDirective(where);
    skipToLineEnd();
    return true;
  }
  std::size_t digits = i.pos;
  while (isDigit(peekChar())) ++i.pos;
  long long n = 0;
  std::from_chars(i.data.data() + digits, i.data.data() + i.pos, n);
  std::size_t save = i.pos;
  while (peekChar() == ' ' || peekChar() == '\t') ++i.pos;
  std::string file;
  bool hasFile = false;
  if (peekChar() == '"') {
    std::size_t p = i.pos + 1;
    while (p < i.data.size() && i.data[p] != '"' && i.data[p] != '\n' && i.data[p] != '\r') ++p;
    if (p >= i.data.size() || i.data[p] != '"' || p == i.pos + 1) {
      _reporter->errorWrongLineDirective(here());
      skipToLineEnd();
      return true;
    }
    file.assign(i.data, i.pos + 1, p - i.pos - 1);
    hasFile = true;
    i.pos = p + 1;
  } else {
    i.pos = save;
  }
  if (_switches->honourLineDirectives) {
    if (hasFile) {
      if (!i.lineDirectiveFile || file != i.lineDirectiveFile) i.lineDirectiveFile = _model->copyFileName(file.c_str());
      i.lineDirectiveLine = long(n);
    } else if (i.lineDirectiveFile) {
      i.lineDirectiveLine = long(n);
    } else {
      _reporter->errorLineDirectiveWithoutFile(where);
    }
  }
  return afterDirective();
}

bool QacLaScanner::afterDirective() {
  while (true) {
    int c = peekChar();
    if (c < 0) return true;
    if (c == '\n' || c == '\r') return true;
    if (isBlank(c)) {
      ++in().pos;
      continue;
    }
    if (c == '/' && peekChar(1) == '/') {
      skipToLineEnd();
      return true;
    }
    if (c == '/' && peekChar(1) == '*') {
      in().pos += 2;
      return skipBlockComment();
    }
    _reporter->errorTextAfterDirective(here());
    skipToLineEnd();
    return true;
  }
}

void QacLaScanner::skipExpressionsSubsection() {
  if (_ended || _inputs.empty()) return;
  while (true) {
    int c = peekChar();
    if (c < 0) {
      _reporter->errorExpressionSectionEOF(here());
      _ended = true;
      return;
    }
    if (skipLineBreak()) continue;
    if (c == '}') {
      ++in().pos;
      return;
    }
    if (c == '/' && peekChar(1) == '/') {
      skipToLineEnd();
      continue;
    }
    if (c == '/' && peekChar(1) == '*') {
      in().pos += 2;
      if (!skipBlockComment()) {
        _ended = true;
        return;
      }
      continue;
    }
    if (c == '"') {
      ++in().pos;
      while (true) {
        int s = peekChar();
        if (s < 0) {
          _reporter->errorUnterminatedString(here());
          _ended = true;
          return;
        }
        if (s == '"') {
          ++in().pos;
          break;
        }
        if (s == '\n' || s == '\r') {
          _reporter->errorUnterminatedString(here());
          skipLineBreak();
          break;
        }
        if (s == '\\' && peekChar(1) == '"') {
          in().pos += 2;
        } else if (s == '\\' && (peekChar(1) == '\n' || peekChar(1) == '\r')) {
          ++in().pos;
          skipLineBreak();
        } else {
          ++in().pos;
        }
      }
      continue;
    }
    ++in().pos;
  }
}
