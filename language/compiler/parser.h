// The model parser driver: owns the scanner, runs the generated parser over a
// model source and offers the grammar actions locations, errors and includes.
#pragma once

#include <deque>
#include <sstream>
#include <string>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "language/compiler/parser_stacks.h"

class QorEnvI;
class QorKalAstBuilder;
class QorKalErrorHandlerI;
class QorKalInputSourceI;
class QorKalIncludeNode;
class QorKalNode;
class QorKalParser;
class QorKalModelDefinitionI;
struct QorKalSrcLoc;

// Span of a token or rule: first line and column, last line and column (one past).
struct QorKalYYLTYPE {
  int first_line, first_column, last_line, last_column;
};
// Token text, syntax-tree node, or the set-type modifier.
union QorKalYYSTYPE {
  const char* text;
  QorKalNode* node;
  int modifier;
};
// Both are plain data, so the generated parser may move its stacks when they grow.
#define QORKAL_YYLTYPE_IS_TRIVIAL 1
#define QORKAL_YYSTYPE_IS_TRIVIAL 1

// Raised inside the scanner; reported once as fatal by QorKalScanner::lex.
class QorKalScannerError : public QorKalExceptionImpl {
 public:
  using QorKalExceptionImpl::QorKalExceptionImpl;
};
class QorKalScannerFallthroughError : public QorKalScannerError {
 public:
  using QorKalScannerError::QorKalScannerError;
};

// Text collection shared by the model and data scanners.
class QorKalScannerUtil {
 public:
  std::ostringstream text;  // string literal or script block being collected
  std::string buffer;       // last completed literal or block
  int startLine = -1, startColumn = -1;
  bool dataScanner = false;

  // Moves the collected text into the buffer and returns it.
  const char* getBuffer();
  [[noreturn]] void errorEOF(const char* what);
  [[noreturn]] void errorIllegalChar(const char* text, int line, int column);
  [[noreturn]] void errorUnterminated(const char* what, const char* sofar);
  [[noreturn]] void errorInvalidEscape(const char* text);
};

class QorKalScanner {
 public:
  struct myinfo {
    QorKalYYLTYPE location;
    QorKalInputSourceI* source;
  };

  QorKalScanner(QorEnvI* env, QorKalParser& parser);
  ~QorKalScanner();
  QorKalScanner(const QorKalScanner&) = delete;
  QorKalScanner& operator=(const QorKalScanner&) = delete;

  void restart(QorKalInputSourceI* source);
  // Next token code; a scanner failure is reported as fatal and ends the input.
  int lex(QorKalYYSTYPE* value, QorKalYYLTYPE* location);
  const QorKalLocationI* getLoc(QorEnvI* env, const QorKalYYLTYPE* location) const;
  const char* getSourceName() const;
  static void actionLoc(QorKalYYLTYPE* location, int line, int length);
  bool pushInclude(QorKalInputSourceI* source);
  bool popInclude();

  // Services of the generated scanner.
  size_t readInput(char* buffer, size_t max);
  QorKalScannerUtil& util() { return _util; }
  long& schedulingKeywords() { return _cpFlag; }
  int& braceDepth() { return _braceDepth; }
  QorKalParser& getParser() { return _parser; }

 private:
  QorEnvI* _env;
  void* _state = nullptr;  // the generated scanner's handle
  QorKalParser& _parser;
  QorKalInputSourceI* _source = nullptr;
  long _cpFlag = 0;
  std::deque<myinfo> _includes;
  QorKalScannerUtil _util;
  int _braceDepth = 0;
};

class QorKalParser {
 public:
  // Reports through the model definition's error handler; includes are
  // resolved against the including source's folder.
  QorKalParser(QorKalAstBuilder& builder, QorKalModelDefinitionI& definition);
  QorKalParser(QorKalAstBuilder& builder, QorKalErrorHandlerI& handler);
  ~QorKalParser();
  QorKalParser(const QorKalParser&) = delete;
  QorKalParser& operator=(const QorKalParser&) = delete;

  void parse(const QorKalInputSourceI* source);

  static void SetDebug(long flag);
  static const char* GetTokenName(int code);
  // Keywords of the language (or its scheduling keywords), in byte order.
  static std::deque<std::string> GetKeywords(long scheduling);

  QorEnvI* getEnv() const { return _env; }
  QorKalAstBuilder& getBuilder() { return _builder; }
  QorKalErrorHandlerI* getErrorHandler() const { return _handler; }
  QorKalScanner& getScanner() { return *_scanner; }

  void error(const QorKalLocationI& location, const QorKalMessage& message);
  void error(const QorKalMessage& message);
  void error(const QorKalMessages::Key& key);
  void error(const char* text);  // the generated parser's syntax errors
  void fatal(const QorKalMessage& message);
  void deprecated(const QorKalNode& node, const QorKalMessage& message);
  void deprecated(const QorKalNode& node, const char* before, const char* after);
  // Locates a node made by a grammar action; also notices an abort request.
  void update(QorKalNode* node, const QorKalYYLTYPE& location);
  const QorKalLocationI* getLoc(const QorKalYYLTYPE& location) const;
  const QorKalSrcLoc* nodeLoc(const QorKalYYLTYPE& location) const;
  int lex(QorKalYYSTYPE* value, QorKalYYLTYPE* location) { return _scanner->lex(value, location); }
  void pushInclude(const QorKalIncludeNode& include);
  QorKalParserStacks& stacks() { return _stacks; }

 private:
  QorEnvI* _env;
  QorKalParserStacks _stacks;
  QorKalScanner* _scanner;
  QorKalAstBuilder& _builder;
  QorKalModelDefinitionI* _definition;
  QorKalErrorHandlerI* _handler;
};

extern int QorKal_yydebug;
