// The error reporter of a tree-search engine: a usage error of an engine
// object becomes an exception with the whole message, not a stop.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/util/usage_error.h"

class QacCPEngineI;

class QacEngineErrorReporter : public QacZTRErrorReporter {
 public:
  explicit QacEngineErrorReporter(QacCPEngineI* engine) : _engine(engine) {}
  // "Zentra Error (code), function f, detail".
  static void Preamble(std::ostream& out, int64_t code, const char* function, const char* detail);
  using QacZTRErrorReporter::error;

  [[noreturn]] void error(int64_t code, const char* function, const char* detail,
                          const QacZTRExprI* expression) override;
  [[noreturn]] void error(int64_t code, const char* function, const char* detail, const QacZTRExprI* expression,
                          const QacZTRExprI* secondExpression) override;
  [[noreturn]] void error(int64_t code, const char* function, const char* detail, int64_t value) override;
  [[noreturn]] void error(int64_t code, const char* function, const char* detail, double value) override;
  [[noreturn]] void error(int64_t code, const char* function, const char* detail, int64_t low,
                          int64_t high) override;
  [[noreturn]] void error(int64_t code, const char* function, const char* detail, const void* pointer) override;
  // Raises like error: a warning of an engine object is not survivable.
  void warn(int64_t code, const char* function, const char* detail, const QacZTRExprI* expression) override;
  QAC_RTTI_DECL(QacEngineErrorReporter, QacZTRErrorReporter)

 private:
  // Raises the text with its code.
  [[noreturn]] static void throwException(int64_t code, const std::ostringstream& text);

  QacCPEngineI* _engine;
};
