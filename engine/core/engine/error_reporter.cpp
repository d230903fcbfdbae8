#include "engine/core/engine/error_reporter.h"

#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"

void QacEngineErrorReporter::Preamble(std::ostream& out, int64_t code, const char* function, const char* detail) {
  out << "Zentra Error";
  if (code > 0) out << " (" << code << ")";
  if (function) out << ", function " << function;
  if (detail) out << ", " << detail;
}

void QacEngineErrorReporter::throwException(int64_t code, const std::ostringstream& text) {
  const std::string message = text.str();
  throw QacException(code, QacCopyString(message.c_str()), 1);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail,
                                   const QacZTRExprI* expression) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  if (expression) text << ' ' << static_cast<const void*>(expression);
  throwException(code, text);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail,
                                   const QacZTRExprI* expression, const QacZTRExprI* secondExpression) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  for (const QacZTRExprI* e : {expression, secondExpression})
    if (e) text << ' ' << static_cast<const void*>(e);
  throwException(code, text);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail, int64_t value) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  text << ' ' << value;
  throwException(code, text);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail, double value) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  text << ' ' << value;
  throwException(code, text);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail, int64_t low,
                                   int64_t high) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  text << ' ' << low << ".." << high;
  throwException(code, text);
}

void QacEngineErrorReporter::error(int64_t code, const char* function, const char* detail, const void* pointer) {
  std::ostringstream text;
  Preamble(text, code, function, detail);
  text << ' ' << pointer;
  throwException(code, text);
}

void QacEngineErrorReporter::warn(int64_t code, const char* function, const char* detail,
                                  const QacZTRExprI* expression) {
  error(code, function, detail, expression);
}
