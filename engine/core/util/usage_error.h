// Reports misuse of the engine's programming interface and broken internal
// expectations: a "Zentra Error" line on standard error, then a QacException
// (the reporter) or the end of the process (QacZTRReportError).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/base/rtti.h"

class QacZTRExprI;

// Writes an expression through its own display.
std::ostream& QacDisplay(std::ostream& stream, const QacZTRExprI* expression);

class QacZTRErrorReporter : public QacRtti {
 public:
  QacZTRErrorReporter() {}
  ~QacZTRErrorReporter() override {}

  // Each prints "message : detail" and what follows, then exitSolver(code).
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail,
                                  const QacZTRExprI* expression);
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail,
                                  const QacZTRExprI* expression, const QacZTRExprI* secondExpression);
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail, int64_t value);
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail, double value);
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail, int64_t low,
                                  int64_t high);
  [[noreturn]] virtual void error(int64_t code, const char* message, const char* detail, const void* pointer);
  // Prints and returns.
  virtual void warn(int64_t code, const char* message, const char* detail, const QacZTRExprI* expression);

  [[noreturn]] void error(int64_t code, const char* message, const char* detail) {
    error(code, message, detail, static_cast<const QacZTRExprI*>(nullptr));
    __builtin_unreachable();
  }
  // Throws QacException(code, "internal error").
  [[noreturn]] void exitSolver(int64_t code);
  [[noreturn]] void assertionFailed(const char* expression, const char* file, int32_t line);
  [[noreturn]] void notInProcess(const char* name) {
    error(43, "variable not in process", name, static_cast<const QacZTRExprI*>(nullptr));
    __builtin_unreachable();
  }
  [[noreturn]] void incorrectSearchUse(const char* text) {
    error(65, text, "incorrect search use");
    __builtin_unreachable();
  }

  QAC_RTTI_FIRST_DECL(QacZTRErrorReporter)
};

// Writes "Zentra Error : " and the text on standard error, then a line break.
void QacZTRPrintMessage(const std::ostringstream& buffer);
// Prints "message : detail" and ends the process with abort(); the code is not used.
[[noreturn]] void QacZTRReportError(int64_t code, const char* message, const char* detail);
