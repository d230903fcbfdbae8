// One parse and type check of a model text, with the messages written as the
// default error handler writes them.
#pragma once

#include <memory>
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

namespace kalcheck {

inline void DeleteTable(QorKalElementDefinitionTable* t) { delete t; }

struct Checked {
  QorEnvI env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI handler{&env, out};
  std::unique_ptr<QorKalAst> ast;
  QorKalElementDefinitionTable* table = nullptr;

  explicit Checked(const std::string& text, const char* name = "tiny.mod", QorKalOutlineListenerI* listener = nullptr) {
    std::istringstream in(text);
    QorKalInputSourceI source(&env, in, name);
    ast = std::make_unique<QorKalAst>(&env);
    QorKalAstBuilder builder(&env, *ast);
    QorKalParser parser(builder, handler);
    parser.parse(&source);
    parsed = handler.getErrorCount() == 0;
    table = new QorKalElementDefinitionTable(&env);
    ast->setElementDefinitions(table, DeleteTable);
    if (!ast->getRoot()) return;
    QorKalTypeChecker checker(*ast, *table, &handler);
    if (listener)
      checker.checkModelDefinition(*listener);
    else
      checker.checkModelDefinition();
  }
  ~Checked() { ast.reset(); }

  std::string messages() const { return out.str(); }
  const QorKalRootNode* root() const { return ast->getRoot(); }
  bool parsed = false;
};

}  // namespace kalcheck
