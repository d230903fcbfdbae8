// Entry point for a coverage-guided fuzzer of the model scanner, parser and
// type checker (built as fuzz_model when KAL_FUZZ is on). The unit tests call
// it on a sample of inputs and on the seed corpus.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language/compiler/ast_builder.h"
#include "language/compiler/parser.h"
#include "language/compiler/syntax_tree.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/typecheck/type_checker.h"
#include "language/types/element_definition.h"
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

void deleteTable(QorKalElementDefinitionTable* table) { delete table; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // An include of a device would read without end.
  if (text.find("/dev") != std::string::npos || text.find("/proc") != std::string::npos) return 0;
  QorEnvI env;
  QuietHandler handler(&env);
  QorKalAst ast(&env);
  QorKalElementDefinitionTable* table = new QorKalElementDefinitionTable(&env);
  ast.setElementDefinitions(table, deleteTable);
  QorKalAstBuilder builder(&env, ast);
  QorKalParser parser(builder, handler);
  std::istringstream in(text);
  QorKalModelSourceI source(&env, in, "fuzz.mod");
  try {
    parser.parse(&source);
    // Only a text that parsed cleanly is worth checking: recovery leaves holes.
    if (ast.getRoot() && handler.getErrorCount() == 0) {
      QorKalTypeChecker checker(ast, *table, &handler);
      checker.checkModelDefinition();
    }
  } catch (const QorQuietException&) {
    // reported and ended: a compiled-model marker that breaks off, a fatal report
  }
  return 0;
}
