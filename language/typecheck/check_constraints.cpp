// Constraint statements, constraint naming, function calls and all-expressions.
#include "language/messages/messages.h"
#include "language/typecheck/finders.h"
#include "language/typecheck/scope_guard.h"
#include "language/typecheck/type_checker.h"
#include "language/typecheck/type_rules.h"

using T = QorKalType;
using M = QorKalMessages;
using TypeError = QorKalTypeChecker::TypeError;

namespace {
const QorKalExpressionNode& expressionNode(const QorKalNode* node) {
  auto* e = dynamic_cast<const QorKalExpressionNode*>(node);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *e;
}

bool chainHas(const QorKalTypeChecker::Scope* s, bool QorKalTypeChecker::Scope::*flag) {
  for (; s; s = s->parent)
    if (s->*flag) return true;
  return false;
}
}  // namespace

void QorKalTypeChecker::visitConstraint(const QorKalConstraintNode& n) {
  pollAbort();
  ScopeGuard guard(*this);
  guard.scope().phase = MODELLING;
  setEngineFunctionContext(0);
  const QorKalExpressionNode& constraint = expressionNode(n.getNode(0));
  const char* name = nullptr;
  const QorKalExpressionNode* target = nullptr;
  try {
    if (!constraint.getExpression()->hasLabel() && n.getSize() > 1 && n.getNodeInternal(1)) {
      target = dynamic_cast<const QorKalExpressionNode*>(n.getNodeInternal(1));
      if (target) name = checkConstraintNaming(*target->getExpression());
    }
    const QorKalType* t = typeOfNode(constraint);
    QorKalTypeRules::check(T::BOOLEAN, *t, n);
  } catch (TypeError& error) {
    if (!error.getLoc()) error.setLoc(n.getLoc());
    report(error, n.getLoc());
  }
  if (name && target) processConstraintNaming(*target->getExpression(), *constraint.getExpression(), name);
  currentType = &T::VOID_TYPE;
}

const char* QorKalTypeChecker::checkConstraintNaming(const QorKalExpression& e) {
  NameFinder finder(true);
  e.acceptVisitor(finder);
  const char* name = finder.name;
  if (!name) throw TypeError(M::CHECKER_CT_NAMING_INVALID);
  const QorKalType* found = nullptr;
  if (!scope->find(name, found)) throw TypeError(M::CHECKER_INDEXED_CT_NAMING_UNKNOWN, name);
  const QorKalType* t;
  try {
    t = typeOfNode(*e.getNode());
  } catch (TypeError& error) {
    if (!error.getLoc()) error.setLoc(e.getNode()->getLoc());
    throw;
  }
  QorKalTypeRules::check(T::CONSTRAINT, *t, *e.getNode());
  return name;
}

void QorKalTypeChecker::visitLabeled(const QorKalLabeledExpression& e) {
  const QorKalSrcLoc& location = e.getNodeOrNull() ? e.getNodeOrNull()->getLoc() : QorKalSrcLoc::UNKNOWN;
  const char* labelName = nullptr;
  if (e.getLabelNode()) {
    const QorKalExpression& label = *e.getLabelNode()->getExpression();
    labelName = checkConstraintNaming(label);
    processConstraintNaming(label, *e.getExpression(), labelName);
  } else {
    labelName = e.getLabel();
    Scope* global = scope;
    while (global->parent) global = global->parent;
    if (global->has(labelName)) throw TypeError(M::CHECKER_NAME_EXISTS, labelName);
    global->table[labelName] = &T::CONSTRAINT;
    const QorKalElementDefinitionI* definition = nullptr;
    const QorKalConstraintDefinitionI* constraintDefinition = nullptr;
    if (!inAssert) {
      if (qualifierTypes) {
        QorKalArrayDefinitionI* array = elementDefinitions->addLabeledConstraintDefinition(
            labelName, e.getNodeOrNull() ? e.getNodeOrNull()->getLocOrNull() : nullptr, *qualifierTypes,
            *indexNames, *indexTypes, *indexCollections);
        definition = array;
        constraintDefinition = array->getLeaf()->asConstraint();
      } else {
        QorKalConstraintDefinitionI* single = elementDefinitions->addLabeledConstraintDefinition(
            labelName, e.getNodeOrNull() ? e.getNodeOrNull()->getLocOrNull() : nullptr);
        definition = single;
        constraintDefinition = single;
      }
      if (outlineListener) outlineListener->notifyElementDefinition(*definition);
    }
    const QorKalType* type = &T::CONSTRAINT;
    bool owned = false;
    if (qualifierTypes && indexTypes && !indexTypes->empty()) {
      const QorKalType* built = &T::CONSTRAINT;
      QorKalArrayType* inner = nullptr;
      for (long i = (long)indexTypes->size() - 1; i >= 0; --i) {
        const QorKalType* indexer = (*indexCollections)[i];
        if (!indexer) indexer = QorKalTypeRules::GetIndexerType(*(*indexTypes)[i]);
        auto* array = new QorKalArrayType(env, built, indexer);
        if (inner) array->setOwnedItemType(inner);
        inner = array;
        built = array;
      }
      inner->init();
      type = built;
      owned = true;
    }
    recordType(e, type, owned);
    if (definition) {
      const_cast<QorKalElementDefinitionI*>(definition)->setType(type);
      ConstraintKindFinder finder;
      e.getExpression()->acceptVisitor(finder);
      const_cast<QorKalConstraintDefinitionI*>(constraintDefinition)->setForm(finder.form);
    }
  }
  if (inAssert && outlineListener) {
    outlineListener->notifyAssert(labelName, location);
    assertNotified = true;
  }
  e.getExpression()->acceptVisitor(*this);
  if (!e.getExpression()->getTypeOrNull() && currentType) recordType(*e.getExpression(), currentType);
}

void QorKalTypeChecker::visitForallAssign(const QorKalForallAssignExpression& e) {
  if (chainHas(scope, &Scope::inForall)) {
    TypeError error(M::CHECKER_NESTED_FORALL_ASSIGNMENT);
    if (e.getNodeOrNull()) error.setLoc(e.getNodeOrNull()->getLoc());
    throw error;
  }
  ScopeGuard guard(*this);
  guard.scope().inForall = true;
  int typeMark, nameMark;
  recordQualifiersStart(typeMark, nameMark);
  try {
    visitNode(*e.getQualifiers());
    const char* name = checkConstraintNaming(*e.getLhs());
    processConstraintNaming(*e.getLhs(), *e.getExpression(), name);
  } catch (...) {
    recordQualifiersEnd(typeMark, nameMark);
    throw;
  }
  recordQualifiersEnd(typeMark, nameMark);
  const QorKalFunction* f = getFunction(scope->getFunctionContext(), e);
  currentType = f->getResultType();
}

void QorKalTypeChecker::visitFunctionCall(const QorKalFunctionCallExpression& e) {
  ScopeGuard guard(*this);
  QorKalTypeList signature;
  QorKalTypeList types;
  const char* name = e.getId();
  if (e.isExprCall()) {
    const QorKalType* callee = typeOfNode(*e.getExpr()->getNode());
    QorKalTypeRules::check(T::FUNCTION, *callee);
    signature.push_back(callee);
    types.push_back(callee);
    name = callee->asFunction()->getInvokeFunctionName();
  } else {
    const QorKalType* found = nullptr;
    if (name && scope->find(name, found)) {
      const QorKalType* callee = scope->get(name);
      QorKalTypeRules::check(T::FUNCTION, *callee);
      signature.push_back(callee);
      types.push_back(callee);
      name = callee->asFunction()->getInvokeFunctionName();
    }
  }
  for (int i = 0; i < e.getSize(); ++i) {
    const QorKalExpression* argument = e.getArgument(i);
    if (!argument || !argument->getNodeOrNull()) throw QorKalAssertFailed(__FILE__, __LINE__);
    const QorKalType* t = typeOfNode(*argument->getNode());
    signature.push_back(t);
    types.push_back(t);
  }
  if (e.getSize() == 0) signature.push_back(&T::VOID_TYPE);
  QorKalFunctionId id(name ? name : "", QorKalSignature(env, signature));
  const QorKalFunction* f = name ? functionTable->find(id) : nullptr;
  if (!f) throw TypeError(M::CHECKER_NO_FUNCTION, id.toString());
  QorKalTypeRules::check(scope->getFunctionContext(), id);
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, types);
  const_cast<QorKalFunctionCallExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitAll(const QorKalAllExpression& e) {
  ScopeGuard guard(*this);
  const QorKalOperator& op = QorKalOperator::ALLOP;
  if (chainHas(scope, &Scope::inFilter)) throw TypeError(M::CHECKER_AGGREGATE_IN_FILTER, op.getName());
  if (chainHas(scope, &Scope::inQualifier)) throw TypeError(M::CHECKER_AGGREGATE_IN_QUALIFIER, op.getName());
  const QorKalType* index = &T::RANGE_INT_OPEN;
  if (e.hasRange()) {
    const QorKalNode& rangeNode = *e.getRange()->getNode();
    const QorKalType* range = typeOfNode(rangeNode);
    if (!range->isRange()) {
      TypeError error(M::CHECKER_NO_RANGE);
      error.setLoc(rangeNode.getLoc());
      throw error;
    }
    if (!T::RANGE_INT_OPEN.isAssignableFrom(*range)) {
      TypeError error(M::CHECKER_DOMAIN_TYPE, GetTypeName(*range), GetTypeName(T::RANGE_INT_OPEN));
      error.setLoc(rangeNode.getLoc());
      throw error;
    }
    index = range;
  }
  visitNode(*e.getQualifiers());
  const QorKalType* body = typeOfNode(*e.getExpression()->getNode());
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, *body));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(M::CHECKER_NO_AGGREGATE_OP, op.getName(), GetTypeName(*body));
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, {index, body});
  const_cast<QorKalAllExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  currentType = result;
}
