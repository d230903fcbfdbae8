#include "language/typecheck/type_rules.h"

#include "language/messages/messages.h"

using T = QorKalType;
using M = QorKalMessages;
using TypeError = QorKalTypeChecker::TypeError;

namespace {
[[noreturn]] void fail(TypeError error, const QorKalNode* node) {
  if (node) error.setLoc(node->getLoc());
  throw error;
}
bool isSlice(const QorKalType& t) { return t.isArray() && t.asArray()->getParentArray() != nullptr; }
}  // namespace

void QorKalTypeRules::check(const QorKalType& expected, const QorKalType& found, const QorKalNode& node) {
  const QorKalType* e = &expected;
  if (expected.isDecisionVariable()) e = expected.asDecisionVar()->getMappedValueType();
  if (!e->isAssignableFrom(found) || (e->isArray() && isSlice(found)))
    fail(TypeError(M::CHECKER_ASSIGN_TYPE, expected.getId(), found.getId()), &node);
}

void QorKalTypeRules::check(const QorKalType& expected, const QorKalType& found) {
  if (!expected.isAssignableFrom(found)) throw TypeError(M::CHECKER_ASSIGN_TYPE, expected.getId(), found.getId());
}

void QorKalTypeRules::check2(const QorKalType& first, const QorKalType& second, const QorKalType& found,
                             const QorKalNode& node) {
  if (!first.isAssignableFrom(found) && !second.isAssignableFrom(found))
    fail(TypeError(M::CHECKER_ASSIGN_TYPE2, first.getId(), second.getId(), found.getId()), &node);
}

void QorKalTypeRules::checkDVar(const QorKalType& expected, const QorKalType& found, const QorKalNode& node) {
  if (!found.isDecisionVariable() || !expected.isAssignableFrom(found))
    fail(TypeError(M::CHECKER_ASSIGN_TYPE, expected.getId(), found.getId()), &node);
}

void QorKalTypeRules::checkDomain(const QorKalType& variable, const QorKalType& domain, const QorKalNode& node) {
  const QorKalDecisionVarType* dvar = variable.asDecisionVar();
  if (dvar->getMappedValueType()->isSequence()) {
    if (!T::DVAR_INTERVAL_ARRAY.isAssignableFrom(domain) || isSlice(domain))
      fail(TypeError(M::CHECKER_DOMAIN_TYPE, variable.getId(), domain.getId()), &node);
    return;
  }
  if (!domain.isRange()) fail(TypeError(M::CHECKER_NO_RANGE), &node);
  if (!dvar->isAssignableFromRange(*domain.asRange()))
    fail(TypeError(M::CHECKER_DOMAIN_TYPE, variable.getId(), domain.getId()), &node);
}

void QorKalTypeRules::checkDecisionVariable(const QorKalFunctionContext& context, const QorKalType& type,
                                            const QorKalNode& node) {
  if (!context.supportDecisionVariable(type)) fail(TypeError(M::CHECKER_DVAR_TYPE, type.getId()), &node);
}

void QorKalTypeRules::checkIndexer(const QorKalType& type) {
  if (!type.isRange() && !type.isSet()) throw TypeError(M::CHECKER_INDEXER_TYPE, type.getId());
}

void QorKalTypeRules::checkIndexing(const QorKalType& collection, const QorKalType& tuple) {
  if (!collection.isCollection() || !tuple.isTuple() || !collection.asCollection()->isIndexableWith(*tuple.asTuple()))
    throw TypeError(M::CHECKER_INDEXING_TYPE, collection.getId(), tuple.getId());
}

void QorKalTypeRules::checkSetItemType(const QorKalType& t, const QorKalNode& node) {
  if (!(t.isInt() || t.isFloat() || t.isBoolean() || t.isString() || t.isTuple()))
    fail(TypeError(M::CHECKER_SET_ITEM_TYPE, t.getId()), &node);
}

void QorKalTypeRules::checkArrayItemType(const QorKalType& t, const QorKalNode& node) {
  if (!(t.isInt() || t.isFloat() || t.isBoolean() || t.isString() || t.isTuple() || t.isSet() || t.isArray() ||
        t.isInterval() || t.isSequence() || t.isCumulFunction() || t.isStateFunction() || t.isStepwiseFunction() ||
        t.isPiecewiseFunction()))
    fail(TypeError(M::CHECKER_ARRAY_ITEM_TYPE, t.getId()), &node);
}

void QorKalTypeRules::check(const QorKalFunctionContext& context, const QorKalFunctionId& id) {
  if (!context.isAvailable(id)) throw TypeError(M::CHECKER_FUNCTION_NOT_AVAILABLE, context.getName(), id.toString());
}

const QorKalType* QorKalTypeRules::checkInvokedType(const QorKalFunction& function, const QorKalTypeList& types) {
  const QorKalType* result = function.invokedType(types);
  if (result && !(*result == T::ERROR_TYPE)) return result;
  std::string functionText = function.getId().toString() + ":" + function.getResultType()->getId();
  std::string arguments;
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) arguments += ", ";
    arguments += types[i]->getId();
  }
  throw TypeError(M::CHECKER_FUNCTION_ARGS, functionText, arguments);
}

const QorKalType* QorKalTypeRules::GetIndexerType(const QorKalType& t) {
  if (t.isInt()) return &T::INT_SET;
  if (t.isFloat()) return &T::FLOAT_SET;
  if (t.isString()) return &T::STRING_SET;
  if (t.isTuple()) return &T::TUPLE_SET;
  throw QorKalInternal("unsupported indexer type lookup", __FILE__, __LINE__);
}
