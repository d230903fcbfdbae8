#include "language/compiler/parser.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "kalmodel_parser.hpp"
#include "kalmodel_scanner.hpp"
#include "language/compiler/ast_builder.h"
#include "language/compiler/scanner_support.h"
#include "language/elements/model_definition.h"
#include "language/elements/front_support.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"

// ---- token texts kept for the parser ----

namespace {
// Token texts live in large blocks owned by the scanner, so a value stays
// valid while the parser still holds it, however far it looks ahead.
struct TextArena {
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t used = 0, size = 0;
  const char* keep(const char* text, size_t n) {
    if (n + 1 > size - used) {
      size_t block = n + 1 > 65536 ? n + 1 : 65536;
      blocks.emplace_back(new char[block]);
      used = 0;
      size = block;
    }
    char* p = blocks.back().get() + used;
    std::memcpy(p, text, n);
    p[n] = 0;
    used += n + 1;
    return p;
  }
};
std::unordered_map<const QorKalScanner*, TextArena>& arenas() {
  static thread_local std::unordered_map<const QorKalScanner*, TextArena> a;
  return a;
}
}  // namespace

const char* kalKeep(QorKalScanner* scanner, const char* text, size_t length) {
  return arenas()[scanner].keep(text, length);
}

void kalScannerFatal(const char* text) { throw QorKalScannerError(QorKalMessages::SCANNER_ERROR, text); }

void kalScannerFallthrough(const char* text) {
  throw QorKalScannerFallthroughError(QorKalMessages::SCANNER_FALLTHROUGH, text);
}

// ---- scanner utility ----

const char* QorKalScannerUtil::getBuffer() {
  buffer = text.str();
  text.str(std::string());
  return buffer.c_str();
}

void QorKalScannerUtil::errorEOF(const char* what) {
  throw QorKalScannerError(QorKalMessages::SCANNER_EOF_UNEXPECTED, what);
}

void QorKalScannerUtil::errorIllegalChar(const char* t, int line, int column) {
  if (dataScanner) throw QorKalScannerError(QorKalMessages::SCANNER_ILLEGAL_CHAR_IN_DATA, t ? t : "");
  if (unsigned(line) <= 1 && unsigned(column) <= 12 && t) {
    size_t n = std::strlen(t);
    if (n > 1 || (n == 1 && !std::isprint(static_cast<unsigned char>(t[0]))))
      throw QorKalScannerError(QorKalMessages::SCANNER_OLD_COMPILED);
  }
  throw QorKalScannerError(QorKalMessages::SCANNER_ILLEGAL_CHAR, t ? t : "");
}

void QorKalScannerUtil::errorUnterminated(const char* what, const char* sofar) {
  throw QorKalScannerError(QorKalMessages::SCANNER_UNTERMINATED, what, sofar ? sofar : "");
}

void QorKalScannerUtil::errorInvalidEscape(const char* t) {
  throw QorKalScannerError(QorKalMessages::SCANNER_INVALID_ESCAPE, t ? t : "");
}

// ---- scanner ----

QorKalScanner::QorKalScanner(QorEnvI* env, QorKalParser& parser) : _env(env), _parser(parser) {
  yyscan_t s = nullptr;
  QorKal_lex_init_extra(this, &s);
  _state = s;
  QorKal_set_lloc(nullptr, s);
}

QorKalScanner::~QorKalScanner() {
  // Included sources still open when a parse ended early are ours; the
  // bottom record holds the caller's model source.
  if (!_includes.empty()) {
    delete _source;
    for (size_t i = 1; i < _includes.size(); ++i) delete _includes[i].source;
  }
  // The generated destroy frees only the top buffer; pop the include levels first.
  for (size_t i = 0; i < _includes.size(); ++i) QorKal_pop_buffer_state(static_cast<yyscan_t>(_state));
  QorKal_lex_destroy(static_cast<yyscan_t>(_state));
  arenas().erase(this);
}

void QorKalScanner::restart(QorKalInputSourceI* source) {
  _source = source;
  _includes.clear();
  _braceDepth = 0;
  yyscan_t s = static_cast<yyscan_t>(_state);
  QorKal_restart(nullptr, s);
  QorKal_set_lineno(1, s);
  QorKal_set_lloc(nullptr, s);
}

int QorKalScanner::lex(QorKalYYSTYPE* value, QorKalYYLTYPE* location) {
  try {
    return QorKal_lex(value, location, static_cast<yyscan_t>(_state));
  } catch (const QorKalScannerError& e) {
    _parser.fatal(e.getKalMessage());
    return -13;
  }
}

const QorKalLocationI* QorKalScanner::getLoc(QorEnvI* env, const QorKalYYLTYPE* location) const {
  if (!location) location = QorKal_get_lloc(static_cast<yyscan_t>(_state));
  if (!location) return &QorKalLocationI::UNKNOWN;
  return QorKalLocationI::GetLocation(env, location->first_line, location->first_column, location->last_line,
                                      location->last_column, getSourceName());
}

const char* QorKalScanner::getSourceName() const { return _source ? _source->getName() : kalfront::intern(_env, ""); }

void QorKalScanner::actionLoc(QorKalYYLTYPE* location, int line, int length) {
  location->first_line = location->last_line;
  location->first_column = location->last_column;
  if (line == location->last_line) {
    location->last_column += length;
  } else {
    location->last_line = line;
    location->last_column = 1;
  }
}

size_t QorKalScanner::readInput(char* buffer, size_t max) {
  if (!_source) return 0;
  std::istream* in = _source->getStream();
  if (!in) return 0;
  // Pieces of at most 8192 bytes, until the room is full or the stream ends.
  size_t total = 0;
  while (total < max && in->good()) {
    size_t want = max - total < 8192 ? max - total : 8192;
    in->read(buffer + total, std::streamsize(want));
    std::streamsize n = in->gcount();
    if (n <= 0) break;
    total += size_t(n);
  }
  return total;
}

bool QorKalScanner::pushInclude(QorKalInputSourceI* source) {
  const char* name = source->getName();
  auto same = [&](QorKalInputSourceI* s) {
    return s && (s->getName() == name || std::strcmp(s->getName(), name) == 0);
  };
  if (same(_source)) return false;
  for (const myinfo& i : _includes)
    if (same(i.source)) return false;
  yyscan_t s = static_cast<yyscan_t>(_state);
  QorKalYYLTYPE* loc = QorKal_get_lloc(s);
  myinfo info;
  info.location = loc ? *loc : QorKalYYLTYPE{1, 1, 1, 1};
  info.source = _source;
  _includes.push_back(info);
  _source = source;
  QorKal_push_buffer_state(QorKal__create_buffer(nullptr, 16384, s), s);
  QorKal_set_lineno(1, s);
  if (loc) *loc = QorKalYYLTYPE{1, 0, 1, 0};
  return true;
}

bool QorKalScanner::popInclude() {
  if (_braceDepth > 0) {
    std::string sofar = _util.text.str();
    _util.errorUnterminated("{", sofar.c_str());
  }
  if (_includes.empty()) return false;
  myinfo info = _includes.back();
  _includes.pop_back();
  delete _source;
  _source = info.source;
  yyscan_t s = static_cast<yyscan_t>(_state);
  QorKal_pop_buffer_state(s);
  QorKal_set_lineno(info.location.last_line, s);
  if (QorKalYYLTYPE* loc = QorKal_get_lloc(s)) *loc = info.location;
  return true;
}

// ---- parser driver ----

QorKalParser::QorKalParser(QorKalAstBuilder& builder, QorKalErrorHandlerI& handler)
    : _env(builder.getEnv()), _scanner(nullptr), _builder(builder), _definition(nullptr), _handler(&handler) {
  _scanner = new QorKalScanner(_env, *this);
}

QorKalParser::QorKalParser(QorKalAstBuilder& builder, QorKalModelDefinitionI& definition)
    : _env(builder.getEnv()),
      _scanner(nullptr),
      _builder(builder),
      _definition(&definition),
      _handler(definition.getErrorHandler()) {
  _scanner = new QorKalScanner(_env, *this);
}

QorKalParser::~QorKalParser() { delete _scanner; }

void QorKalParser::SetDebug(long flag) { QorKal_yydebug = flag ? 1 : 0; }

std::deque<std::string> QorKalParser::GetKeywords(long scheduling) {
  std::set<std::string> words;
  int from = scheduling ? 339 : 263, to = scheduling ? 346 : 338;
  for (int code = from; code <= to; ++code) {
    std::string name = GetTokenName(code);
    if (name.size() > 2 && name[0] == '"' && std::isalpha(static_cast<unsigned char>(name[1])))
      words.insert(name.substr(1, name.size() - 2));
  }
  if (!scheduling) {
    words.insert("true");
    words.insert("false");
  }
  return std::deque<std::string>(words.begin(), words.end());
}

void QorKalParser::parse(const QorKalInputSourceI* source) {
  auto* src = const_cast<QorKalInputSourceI*>(source);
  std::istream* in = src->getStream();
  if (!in || in->eof()) {
    _handler->warning(QorKalMessageImpl(QorKalMessages::PARSER_STREAM_EMPTY, src->getName()),
                      QorKalLocationI::UNKNOWN);
    return;
  }
  if (!in->good())
    _handler->fatal(QorKalMessageImpl(QorKalMessages::PARSER_STREAM_NOGOOD, src->getName()),
                    QorKalLocationI::UNKNOWN);
  _scanner->restart(src);
  QorKal_yyparse(*this);
}

void QorKalParser::error(const QorKalLocationI& location, const QorKalMessage& message) {
  _handler->error(message, location);
}

void QorKalParser::error(const QorKalMessage& message) { _handler->error(message, *_scanner->getLoc(_env, nullptr)); }

void QorKalParser::error(const QorKalMessages::Key& key) { error(QorKalMessageImpl(key)); }

void QorKalParser::error(const char* text) { error(QorKalMessageImpl(QorKalMessages::PARSER_ERROR, text)); }

void QorKalParser::fatal(const QorKalMessage& message) { _handler->fatal(message, *_scanner->getLoc(_env, nullptr)); }

void QorKalParser::deprecated(const QorKalNode& node, const QorKalMessage& message) {
  _handler->warning(message, node.getLoc().toLocation(_env));
}

void QorKalParser::deprecated(const QorKalNode& node, const char* before, const char* after) {
  deprecated(node, QorKalMessageImpl(QorKalMessages::PARSER_DEPRECATED, before, after));
}

void QorKalParser::update(QorKalNode* node, const QorKalYYLTYPE& location) {
  if (_handler->getAbortLevel() > 0) _handler->throwAborted();
  if (node) node->setLoc(nodeLoc(location));
}

const QorKalSrcLoc* QorKalParser::nodeLoc(const QorKalYYLTYPE& location) const {
  // source names are interned by their input sources
  return _builder.getTree().makeLoc(location.first_line, location.first_column, location.last_line,
                                    location.last_column, _scanner->getSourceName());
}

const QorKalLocationI* QorKalParser::getLoc(const QorKalYYLTYPE& location) const {
  return _scanner->getLoc(_env, &location);
}

void QorKalParser::pushInclude(const QorKalIncludeNode& include) {
  const char* current = _scanner->getSourceName();
  const char* file = include.getFileName();
  if (!QorKalCheckPathForCloud(file)) {
    fatal(QorKalMessageImpl(QorKalMessages::CLOUD_UNSUPPORTED_ABSOLUTE_PATH, file, "include"));
    return;
  }
  QorKalInputSourceI* source = nullptr;
  try {
    QorKalSettingsI* settings = _definition ? _definition->getSettings() : nullptr;
    QorKalResourceResolverI* resolver = settings ? settings->getResourceResolver() : nullptr;
    if (resolver) {
      source = resolver->resolveModelSource(current, file);
    } else {
      std::string path = QorKalBuildSourceName(file, current ? current : "");
      source = new QorKalInputSourceI(_env, path.c_str());
    }
    source->getStream();  // a missing file is reported here, at the include
  } catch (const QorKalException& e) {
    delete source;
    fatal(e.getKalMessage());
    return;
  }
  if (!_scanner->pushInclude(source)) {
    error(QorKalMessageImpl(QorKalMessages::PARSER_INCLUDECYCLE, file));
    delete source;
  }
}
