// Scanner of the data language: tokens with values and locations for the
// data parser, string unescaping, prepare blocks and lexical errors.
#pragma once

#include <istream>
#include <sstream>
#include <string>

#include "modelling/env/rtti.h"
#include "src/data/data_location.h"

class QorKalDataParser;
class QorKalLocationI;
union KALDATA_STYPE;

class QorKalDataScanner : public QorEnvObjectI {
public:
  explicit QorKalDataScanner(QorKalDataParser const& parser);
  ~QorKalDataScanner() override;

  void restart(std::istream& stream, char const* name);
  // Next token; 0 at the end of input, negative after a lexical error that the
  // error handler let pass.
  int lex(KALDATA_STYPE* value, QorKalDataLocRecord* location);
  void setDebug(long on);

  QorKalLocationI const* getLoc(QorKalDataLocRecord const* location) const;
  void saveLoc();
  QorKalLocationI const* getSavedLoc() const;
  char const* getSourceName() const { return _name; }

  // Used by the generated scanner.
  void actionLoc(QorKalDataLocRecord* location, int line, int length);
  int readInput(char* buffer, int max);
  void newBuffer(QorKalDataLocRecord* location);
  char const* getBuffer(QorKalDataLocRecord* location);
  char const* collected() const;
  void appendByte(char c) { _buffer.push_back(c); }
  void appendStringRun(char const* text, int length, QorKalDataLocRecord* location);
  void startBlock(QorKalDataLocRecord* location);
  void blockText(char const* text, int length) { _buffer.append(text, length); }
  void openBrace() { ++_depth; }
  bool closeBrace() { return --_depth == 0; }
  char const* tokenText(char const* text, int length);
  long toInt(char const* text);
  double toFloat(char const* text);
  int customOrIdentifier(char const* text, long endingLength, int customToken);

  [[noreturn]] void errorIllegalChar(char const* text, QorKalDataLocRecord* location) const;
  [[noreturn]] void errorInvalidEscape(char const* text) const;
  [[noreturn]] void errorUnterminated(char const* what, char const* text) const;
  [[noreturn]] void errorEOF(char const* what) const;
  [[noreturn]] void errorFallthrough(char const* text) const;
  [[noreturn]] static void scannerFailure(char const* message);

private:
  void createLexer();
  void destroyLexer();
  void resetLexer();
  void setLexerDebug(int on);
  int nextToken(KALDATA_STYPE* value, QorKalDataLocRecord* location);

  QorKalDataParser const& _parser;
  std::istream* _stream = nullptr;
  char const* _name = nullptr;
  void* _lexer = nullptr;
  std::string _buffer;
  std::string _taken[2];
  int _takenSlot = 0;
  std::string _tokens[4];
  int _tokenSlot = 0;
  int _startLine = 0;
  int _startColumn = 0;
  int _depth = 0;
  bool _multiByte = false;
  QorKalDataLocRecord* _current = nullptr;
  QorKalDataLocRecord _saved{-1, 0, 0, 0};
};
