#include "engine/core/util/usage_error.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/base/abort.h"
#include "engine/core/base/exception.h"

namespace {

// A null text stops the assembly: the stream fails and writes nothing more.
std::ostream& put(std::ostream& os, const char* text) {
  if (!text) os.setstate(std::ios_base::badbit);
  else os << text;
  return os;
}

std::ostream& head(std::ostream& os, const char* message, const char* detail) {
  put(os, message) << " : ";
  return put(os, detail);
}

}  // namespace

void QacZTRPrintMessage(const std::ostringstream& buffer) {
  // One write so that lines of several workers do not interleave.
  std::string line = "Zentra Error : " + buffer.str() + "\n";
  std::cerr.write(line.data(), std::streamsize(line.size()));
  std::cerr.flush();
}

namespace {
// "message : detail", then what `tail` writes, printed as one line.
template <class Tail> void printLine(const char* message, const char* detail, Tail tail) {
  std::ostringstream os;
  head(os, message, detail);
  tail(os);
  QacZTRPrintMessage(os);
}
void expressionTail(std::ostream& os, const char* separator, const QacZTRExprI* expression) {
  if (expression) QacDisplay(os << separator, expression);
}
}  // namespace

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail,
                                const QacZTRExprI* expression) {
  printLine(message, detail, [&](std::ostream& os) { expressionTail(os, " : ", expression); });
  exitSolver(code);
}

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail,
                                const QacZTRExprI* expression, const QacZTRExprI* secondExpression) {
  printLine(message, detail, [&](std::ostream& os) {
    expressionTail(os, " : ", expression);
    expressionTail(os, ", ", secondExpression);
  });
  exitSolver(code);
}

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail, int64_t value) {
  printLine(message, detail, [&](std::ostream& os) { os << " : " << static_cast<long long>(value); });
  exitSolver(code);
}

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail, double value) {
  printLine(message, detail, [&](std::ostream& os) { os << " : " << value; });
  exitSolver(code);
}

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail, int64_t low,
                                int64_t high) {
  printLine(message, detail, [&](std::ostream& os) {
    os << " : " << static_cast<long long>(low) << ".." << static_cast<long long>(high);
  });
  exitSolver(code);
}

void QacZTRErrorReporter::error(int64_t code, const char* message, const char* detail, const void* pointer) {
  printLine(message, detail, [&](std::ostream& os) { os << " : " << pointer; });
  exitSolver(code);
}

void QacZTRErrorReporter::warn(int64_t code, const char* message, const char* detail,
                               const QacZTRExprI* expression) {
  printLine(message, detail, [&](std::ostream& os) { expressionTail(os, " : ", expression); });
  qacztr_error_stop_here(this);
}

void QacZTRErrorReporter::assertionFailed(const char* expression, const char* file, int32_t line) {
  std::ostringstream os;
  put(os, "Assertion failed: ");
  put(os, expression) << ", file ";
  put(os, file) << ", line " << line << "\n";
  QacZTRPrintMessage(os);
  exitSolver(60);
}

void QacZTRErrorReporter::exitSolver(int64_t code) {
  qacztr_error_stop_here(this);
  throw QacException(static_cast<int32_t>(code), "internal error", 0);
}

void QacZTRReportError(int64_t, const char* message, const char* detail) {
  printLine(message, detail, [](std::ostream&) {});
  qacztr_error_stop_here(nullptr);
  std::abort();
}
