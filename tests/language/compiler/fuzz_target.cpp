// Entry point for a coverage-guided fuzzer of the model scanner and parser
// (link this file with -fsanitize=fuzzer, without gtest_main, for a fuzzing
// run). The unit tests call it on a sample of inputs.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language/compiler/ast_builder.h"
#include "language/compiler/parser.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "modelling/env/env.h"

namespace {
// Keeps nothing: the fuzzer only watches for crashes, hangs and leaks.
class QuietHandler : public QorKalErrorHandlerI {
 public:
  explicit QuietHandler(QorEnvI* env) : QorKalErrorHandlerI(env) {}
  bool handleFatal(const QorKalMessage&, const QorKalLocationI&) override { return true; }
  bool handleError(const QorKalMessage&, const QorKalLocationI&) override { return true; }
  bool handleWarning(const QorKalMessage&, const QorKalLocationI&) override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QorEnvI env;
  QuietHandler handler(&env);
  QorKalAst ast(&env);
  QorKalAstBuilder builder(&env, ast);
  QorKalParser parser(builder, handler);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  QorKalModelSourceI source(&env, in, "fuzz.mod");
  try {
    parser.parse(&source);
  } catch (const QorKalException&) {
    // a compiled-model marker that breaks off is refused by the source
  }
  return 0;
}
