// Parser of the data language: turns one data text into calls of the data
// handler protocol, reporting syntax errors and going on where it can.
#pragma once

#include "src/data/string_array.h"

#include <istream>
#include <string>
#include <vector>

#include "language/compiler/parser_stacks.h"
#include "modelling/env/rtti.h"
#include "src/data/data_location.h"
#include "src/data/data_handler.h"

class QorKalErrorHandlerI;
class QorKalDataScanner;
union KALDATA_STYPE;

class QorKalDataParser : public QorEnvObjectI {
public:
  // Put before an identifier written where a statement expects a string.
  static constexpr char MARK_UNRESOLVED_STRING = '\x01';

  QorKalDataParser(QorKalErrorHandlerI& errorHandler, QorKalDataHandlerI& dataHandler);
  ~QorKalDataParser() override;

  void parse(std::istream& stream, char const* name);
  int lex(KALDATA_STYPE* value, QorKalDataLocRecord* location);

  // Reports "Data parsing error: {0}." at the record's location (null: the
  // current token); syntax errors and number conversion errors come here.
  void error(char const* message, QorKalDataLocRecord const* location) const;
  void syntaxError(char const* message, QorKalDataLocRecord const* location) const {
    error(message, location);
  }
  char const* copyAsResolvedString(char const* text);
  char const* markUnresolved(char const* name);
  char const* intern(char const* text);
  char const* customKind(char const* text, long endingLength);
  long hasCustomHandler(char const* text, long endingLength) const;

  QorKalErrorHandlerI& errorHandler() const { return _errorHandler; }
  QorKalDataHandlerI& handler() const { return _dataHandler; }
  QorKalDataConnectionHandlerI& connectionHandler();
  QorKalDataScanner& scanner() const { return *_scanner; }
  QorKalParserStacks& stacks() { return _stacks; }
  void saveLoc();
  void publishingLocation();

  // Runs one handler call; when it raises, the scanner's location is saved
  // first so that the report points at the token being read.
  template <class F>
  void guarded(F&& call) {
    try {
      call();
    } catch (...) {
      saveLoc();
      throw;
    }
  }

  static void SetDebug(long on);
  static char const* const* GetTokenNames();
  // The keywords of the data language, sorted.
  static void GetKeywords(std::vector<std::string>& keywords);
  // The same into an array handle, cleared first; an empty handle is left alone.
  static void GetKeywords(QorStringArray keywords);

private:
  QorKalErrorHandlerI& _errorHandler;
  QorKalParserStacks _stacks;
  QorKalDataScanner* _scanner;
  QorKalDataHandlerI& _dataHandler;
  QorKalDataConnectionHandlerI* _connectionHandler;
  static bool _debug;
};
