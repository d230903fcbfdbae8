// Data-language parser: drives the generated tables, reports syntax errors
// and hands each construct to the data handler.
#include "src/data/data_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data_parser.hpp"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "modelling/env/env.h"
#include "src/data/data_scanner.h"

char const* const* QorKalDataParserTokenNames();
int QorKalDataParserRun(QorKalDataParser* parser);
void QorKalDataParserSetTrace(int on);

bool QorKalDataParser::_debug = false;

QorKalDataParser::QorKalDataParser(QorKalErrorHandlerI& errorHandler, QorKalDataHandlerI& dataHandler)
    : QorEnvObjectI(errorHandler.getEnv()),
      _errorHandler(errorHandler),
      _scanner(nullptr),
      _dataHandler(dataHandler),
      _connectionHandler(nullptr) {
  _scanner = new (getEnv()) QorKalDataScanner(*this);
  if (dataHandler.isType(QorKalDataConnectionHandlerI::GetTypeInfo())) {
    _connectionHandler = static_cast<QorKalDataConnectionHandlerI*>(&dataHandler);
  }
}

QorKalDataParser::~QorKalDataParser() { delete _scanner; }

namespace {

// The parse, run under the error handler's guard: any exception that leaves
// the generated parser is reported at the token being read, then ends the read.
class MyParseAction : public QorKalErrorHandlerI::TryCatchAction {
public:
  MyParseAction(QorEnvI* env, QorKalDataParser& parser) : TryCatchAction(env), _parser(parser) {}
  void doTry() override { QorKalDataParserRun(&_parser); }
  bool handleAsFatal() const override { return true; }
  QorKalLocationI const& getLocation() const override { return *_parser.scanner().getSavedLoc(); }

private:
  QorKalDataParser& _parser;
};

}  // namespace

void QorKalDataParser::parse(std::istream& stream, char const* name) {
  if (stream.eof()) {
    _errorHandler.warning(QorKalMessageImpl(QorKalMessages::PARSER_STREAM_EMPTY, name ? name : ""),
                          QorKalLocationI::UNKNOWN);
    return;
  }
  if (!stream.good()) {
    _errorHandler.fatal(QorKalMessageImpl(QorKalMessages::PARSER_STREAM_NOGOOD, name ? name : ""),
                        QorKalLocationI::UNKNOWN);
  }
  _scanner->setDebug(_debug);
  QorKalDataParserSetTrace(_debug ? 1 : 0);
  _scanner->restart(stream, name);
  _errorHandler.tryCatch(new (getEnv()) MyParseAction(getEnv(), *this));
}

int QorKalDataParser::lex(KALDATA_STYPE* value, QorKalDataLocRecord* location) {
  return _scanner->lex(value, location);
}

void QorKalDataParser::error(char const* message, QorKalDataLocRecord const* location) const {
  _errorHandler.error(QorKalMessageImpl(QorKalMessages::DATA_PARSER_ERROR, message),
                      *_scanner->getLoc(location));
}

char const* QorKalDataParser::intern(char const* text) {
  try {
    return getEnv()->intern(text);
  } catch (...) {
    saveLoc();
    throw;
  }
}

char const* QorKalDataParser::copyAsResolvedString(char const* text) {
  if (text[0] == MARK_UNRESOLVED_STRING) {
    saveLoc();
    _scanner->errorIllegalChar(text, nullptr);
  }
  return intern(text);
}

char const* QorKalDataParser::markUnresolved(char const* name) {
  std::string marked(1, MARK_UNRESOLVED_STRING);
  marked += name;
  return intern(marked.c_str());
}

char const* QorKalDataParser::customKind(char const* text, long endingLength) {
  size_t length = std::strlen(text);
  if (length <= static_cast<size_t>(endingLength)) return nullptr;
  size_t keep = std::min<size_t>(length - endingLength, 255);
  return intern(std::string(text, keep).c_str());
}

long QorKalDataParser::hasCustomHandler(char const* text, long endingLength) const {
  size_t length = std::strlen(text);
  if (length <= static_cast<size_t>(endingLength) || !_connectionHandler) return 0;
  size_t keep = std::min<size_t>(length - endingLength, 255);
  return _connectionHandler->handlesCustom(std::string(text, keep).c_str());
}

QorKalDataConnectionHandlerI& QorKalDataParser::connectionHandler() {
  if (!_connectionHandler) {
    throw QorKalExceptionImpl(QorKalMessages::DATA_PARSER_NO_CONNECTION_HANDLER);
  }
  return *_connectionHandler;
}

void QorKalDataParser::saveLoc() { _scanner->saveLoc(); }

void QorKalDataParser::publishingLocation() {
  if (_connectionHandler) _connectionHandler->setPublishingLocation(*_scanner->getLoc(nullptr));
}

void QorKalDataParser::SetDebug(long on) { _debug = on != 0; }

// Bison names the undefined token "invalid token"; the table answers the
// traditional name.
char const* const* QorKalDataParser::GetTokenNames() {
  static std::vector<char const*> names = [] {
    std::vector<char const*> v;
    for (char const* const* p = QorKalDataParserTokenNames(); *p; ++p) {
      if (std::strcmp(*p, "\"invalid token\"") == 0) {
        v.push_back("$undefined");
      } else if (std::strcmp(*p, "\"$end\"") == 0) {
        v.push_back("$end");
      } else {
        v.push_back(*p);
      }
    }
    v.push_back(nullptr);
    return v;
  }();
  return names.data();
}

void QorKalDataParser::GetKeywords(std::vector<std::string>& keywords) {
  std::vector<std::string> words;
  for (char const* const* p = GetTokenNames(); *p; ++p) {
    char const* n = *p;
    size_t len = std::strlen(n);
    if (len > 2 && n[0] == '"' && ((n[1] >= 'a' && n[1] <= 'z') || (n[1] >= 'A' && n[1] <= 'Z'))) {
      words.emplace_back(n + 1, len - 2);
    }
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  keywords = std::move(words);
}

void QorKalDataParser::GetKeywords(QorStringArray keywords) {
  if (!keywords.getImpl()) return;
  std::vector<std::string> words;
  GetKeywords(words);
  keywords.clear();
  for (const std::string& word : words) keywords.addCopy(word.c_str());
}
