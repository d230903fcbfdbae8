// Shared fixtures of the model parser tests: an error handler that keeps every
// report, a one-call parse of a model text, and a compact printer of trees.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/compiler/ast_builder.h"
#include "language/compiler/parser.h"
#include "language/compiler/syntax_tree.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "modelling/env/env.h"

namespace kaltest {

struct Report {
  std::string severity;  // "fatal", "error", "warning"
  std::string key;       // full message key
  std::string text;      // localized text
  int firstLine, firstColumn, lastLine, lastColumn;
  std::string file;
  // "<severity> <key> <fl>.<fc>-<ll>.<lc> <file>: <text>"
  std::string line() const;
};

class CollectingHandler : public QorKalErrorHandlerI {
 public:
  explicit CollectingHandler(QorEnvI* env) : QorKalErrorHandlerI(env) {}
  bool handleFatal(const QorKalMessage& m, const QorKalLocationI& l) override { return add("fatal", m, l); }
  bool handleError(const QorKalMessage& m, const QorKalLocationI& l) override { return add("error", m, l); }
  bool handleWarning(const QorKalMessage& m, const QorKalLocationI& l) override { return add("warning", m, l); }
  std::vector<Report> reports;
  std::string all() const;

 private:
  bool add(const char* severity, const QorKalMessage& m, const QorKalLocationI& l);
};

// One parse of a text (or of a source) into a fresh tree.
struct Parse {
  QorEnvI env;
  CollectingHandler handler{&env};
  std::unique_ptr<QorKalAst> ast;
  explicit Parse(const std::string& text, const char* name = "test.mod");
  Parse() = default;
  void run(const QorKalInputSourceI& source);
  QorKalRootNode* root() const { return ast->getRoot(); }
  // The declarations of the root, in order.
  QorKalNode* decl(long i) const;
};

// Prefix form of an expression: (+ a (* b 2)), [i] for slots, {..} for sets...
std::string show(const QorKalExpression* e);
std::string show(const QorKalNode* n);
// The whole tree, one declaration per line.
std::string dump(const QorKalAst& ast);

// Token stream of a text: "code:text@fl.fc-ll.lc" separated by spaces.
std::string tokens(const std::string& text, bool withLocations = false);

std::string readFile(const std::string& path);

}  // namespace kaltest
