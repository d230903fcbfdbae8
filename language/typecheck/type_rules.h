// Rules the type checker shares: each holds or throws the checker's TypeError.
#pragma once

#include "language/builtins/context.h"
#include "language/builtins/function.h"
#include "language/typecheck/type_checker.h"

class QorKalNode;

class QorKalTypeRules {
public:
  // expected accepts found (a decision-variable expected type compares its value type).
  static void check(const QorKalType& expected, const QorKalType& found, const QorKalNode& node);
  static void check(const QorKalType& expected, const QorKalType& found);
  static void check2(const QorKalType& first, const QorKalType& second, const QorKalType& found,
                     const QorKalNode& node);
  static void checkDVar(const QorKalType& expected, const QorKalType& found, const QorKalNode& node);
  static void checkDomain(const QorKalType& variable, const QorKalType& domain, const QorKalNode& node);
  static void checkDecisionVariable(const QorKalFunctionContext& context, const QorKalType& type,
                                    const QorKalNode& node);
  static void checkIndexer(const QorKalType& type);
  static void checkIndexing(const QorKalType& collection, const QorKalType& tuple);
  static void checkSetItemType(const QorKalType& type, const QorKalNode& node);
  static void checkArrayItemType(const QorKalType& type, const QorKalNode& node);
  static void check(const QorKalFunctionContext& context, const QorKalFunctionId& id);
  static const QorKalType* checkInvokedType(const QorKalFunction& function, const QorKalTypeList& types);
  static const QorKalType* GetIndexerType(const QorKalType& type);
};
