#include "language/typecheck/type_checker.h"

#include <cstring>

#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/typecheck/finders.h"
#include "language/typecheck/scope_guard.h"
#include "language/typecheck/type_rules.h"

using T = QorKalType;
using M = QorKalMessages;
using TypeError = QorKalTypeChecker::TypeError;

#define KAL_CHECK_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

namespace {

void deleteType(QorKalType* t) { delete t; }

const char* idOf(const QorKalType* t) { return t ? t->getId() : "null"; }

bool isDecisionVar(const QorKalType* t) { return t && t->isDecisionVariable(); }

// Restores a flag or pointer on every way out of a construct.
template <class V>
struct Restore {
  V& slot;
  V saved;
  explicit Restore(V& s) : slot(s), saved(s) {}
  ~Restore() { slot = saved; }
};

}  // namespace

const char* QorKalTypeIdText(const QorKalType* t) { return idOf(t); }

TypeError::TypeError(const QorKalMessages::Key& key, const std::vector<std::string>& params)
    : QorKalExceptionImpl(key) {
  for (const std::string& p : params) getMessageImpl().addParameter(p);
}

// ------------------------------------------------------------ scopes

bool QorKalTypeChecker::Scope::find(const char* name, const QorKalType*& value) const {
  for (const Scope* s = this; s; s = s->parent) {
    auto it = s->table.find(name);
    if (it != s->table.end()) {
      value = it->second;
      return true;
    }
  }
  return false;
}

void QorKalTypeChecker::Scope::setIntern(const char* name, const QorKalType* value) {
  for (Scope* s = this; s; s = s->parent) {
    auto it = s->table.find(name);
    if (it != s->table.end()) {
      it->second = value;
      return;
    }
  }
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

bool QorKalTypeChecker::Scope::existsAtRoot(const char* name) const {
  for (const Scope* s = this; s; s = s->parent)
    if (s->table.count(name)) return s->parent == nullptr;
  return false;
}

QorKalFunctionContext& QorKalTypeChecker::Scope::getFunctionContext() const {
  for (const Scope* s = this; s; s = s->parent)
    if (s->functionContext) return *s->functionContext;
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

unsigned QorKalTypeChecker::Scope::getEffectivePhase() const {
  const Scope* s = this;
  for (; s->parent; s = s->parent)
    if (s->phase != INHERIT) return s->phase;
  return s->phase;
}

const QorKalType* QorKalTypeChecker::Scope::get(const char* name) const {
  const QorKalType* t = nullptr;
  bool found = find(name, t);
  if ((declaredName && std::strcmp(declaredName, name) == 0) || !found || !t)
    throw TypeError(M::CHECKER_CIRCULAR_DEPENDENCY, name);
  if (!getFunctionContext().allowDecisionVariables()) {
    if (t->isDecisionVariable() || (t->isArray() && t->asArray()->getTargetItemType()->isDecisionVariable()))
      throw TypeError(M::CHECKER_DECISIONVAR_ILLEGAL_USE, name);
  }
  for (const Scope* s = this; s; s = s->parent) {
    if (s->inArrayExtension) {
      const Scope* global = this;
      while (global->parent) global = global->parent;
      if (!global->table.count(name)) throw TypeError(M::CHECKER_FORMALPARAM_NOT_SUPPORTED, name);
      break;
    }
  }
  return t;
}

void QorKalTypeChecker::pushScope() {
  KAL_CHECK_ASSERT(scope);
  scope = new Scope(scope);
}

void QorKalTypeChecker::popScope() {
  KAL_CHECK_ASSERT(scope && scope->parent);
  Scope* parent = scope->parent;
  delete scope;
  scope = parent;
}

// ------------------------------------------------------------ construction

QorKalScriptSyntaxCheck QorKalTypeChecker::_scriptSyntaxCheck = nullptr;

QorKalTypeChecker::QorKalTypeChecker(QorKalAst& tree, QorKalElementDefinitionTable& definitions,
                                     QorKalErrorHandlerI* handler)
    : env(tree.getEnv()),
      ast(tree),
      elementDefinitions(&definitions),
      errorHandler(handler),
      functionTable(QorKalFunctionTable::GetInstance(tree.getEnv())),
      scope(new Scope(nullptr)) {
  scope->functionContext = functionTable->defaultContext;
}

QorKalTypeChecker::~QorKalTypeChecker() {
  while (scope) {
    Scope* parent = scope->parent;
    delete scope;
    scope = parent;
  }
}

const char* QorKalTypeChecker::intern(const char* text) const { return QorKalMakeSymbol(env, text); }

void QorKalTypeChecker::checkModelDefinition() {
  outlineListener = nullptr;
  ast.acceptVisitor(*this);
}

void QorKalTypeChecker::checkModelDefinition(QorKalOutlineListenerI& listener) {
  outlineListener = &listener;
  ast.acceptVisitor(*this);
  outlineListener = nullptr;
  ConstraintOutlineBridge bridge(ast, listener);
  bridge.generateOutline(listener.isVerbose());
}

void QorKalTypeChecker::pollAbort() {
  if (errorHandler && errorHandler->getAbortLevel() > 0) errorHandler->throwAborted();
}

void QorKalTypeChecker::report(const TypeError& error, const QorKalSrcLoc& fallback) {
  const QorKalSrcLoc& loc = error.getLoc() ? *error.getLoc() : fallback;
  if (!errorHandler) return;
  if (loc == QorKalSrcLoc::UNKNOWN) {
    errorHandler->error(error.getKalMessage(), QorKalLocationI::UNKNOWN);
  } else {
    const QorKalLocationI* location = QorKalLocationI::GetLocation(env, loc.firstLine, loc.firstColumn, loc.lastLine,
                                                                   loc.lastColumn, loc.source ? loc.source : "");
    errorHandler->error(error.getKalMessage(), *location);
  }
}

void QorKalTypeChecker::warn(const QorKalMessages::Key& key, const std::string& p0, const QorKalSrcLoc& loc) {
  if (!errorHandler) return;
  QorKalMessageImpl message(key, p0);
  if (loc == QorKalSrcLoc::UNKNOWN) {
    errorHandler->warning(message, QorKalLocationI::UNKNOWN);
  } else {
    const QorKalLocationI* location = QorKalLocationI::GetLocation(env, loc.firstLine, loc.firstColumn, loc.lastLine,
                                                                   loc.lastColumn, loc.source ? loc.source : "");
    errorHandler->warning(message, *location);
  }
}

// ------------------------------------------------------------ phases and contexts

void QorKalTypeChecker::closePreData() {
  if (scope->getEffectivePhase() == PRE_DATA) scope->phase = PRE_PROCESSING;
}

void QorKalTypeChecker::closePreProcessing() {
  unsigned phase = scope->getEffectivePhase();
  if (phase == PRE_DATA || phase == PRE_PROCESSING) {
    closePreData();
    scope->phase = POST_PROCESSING;
    if (outlineListener) outlineListener->notifyClosePreProcessing();
  }
}

QorKalFunctionContext& QorKalTypeChecker::getEngineFunctionContext() const {
  if (ast.getRoot() && ast.getRoot()->algorithmType == 3) return *functionTable->cpContext;
  return *functionTable->voraxContext;
}

void QorKalTypeChecker::setEngineFunctionContext(long keep) {
  if (keep == 0) scope->functionContext = &getEngineFunctionContext();
}

void QorKalTypeChecker::setEvalFunctionContext() {
  unsigned phase = scope->getEffectivePhase();
  scope->functionContext =
      (phase == POST_PROCESSING || phase == INHERIT) ? functionTable->postEvalContext : functionTable->evalContext;
}

void QorKalTypeChecker::setCpOrEvalFunctionContext() {
  if (ast.getRoot() && ast.getRoot()->algorithmType == 3)
    scope->functionContext = functionTable->cpContext;
  else
    setEvalFunctionContext();
}

// ------------------------------------------------------------ recording types

QorKalSetType* QorKalTypeChecker::newSetType(const QorKalType* item, QorKalSetType::Modifier modifier) {
  auto* t = new QorKalSetType(env, item, modifier);
  t->init();
  return t;
}

QorKalArrayType* QorKalTypeChecker::newArrayType(const QorKalType* item, const QorKalType* index) {
  auto* t = new QorKalArrayType(env, item, index);
  t->init();
  return t;
}

void QorKalTypeChecker::recordType(const QorKalExpression& expression, const QorKalType* t, bool owned) {
  auto& e = const_cast<QorKalExpression&>(expression);
  if (owned) {
    if (e.getTypeOrNull()) e.replaceType(*t);
    e.setOwnedType(const_cast<QorKalType*>(t), deleteType);
  } else if (e.getTypeOrNull()) {
    if (e.getTypeOrNull() != t) e.replaceType(*t);
  } else {
    e.setType(t);
  }
}

const QorKalType* QorKalTypeChecker::typeOfNode(const QorKalNode& node) {
  visitNode(node);
  return currentType;
}

// ------------------------------------------------------------ the walk

void QorKalTypeChecker::visitRoot(const QorKalRootNode& n) {
  scope->phase = PRE_DATA;
  qualifierDepth = 0;
  currentType = nullptr;
  referencingDefinition = nullptr;
  qualifierTypes.reset();
  root = const_cast<QorKalRootNode*>(&n);
  try {
    n.acceptVisitorDeep(*this);
  } catch (TypeError& error) {
    if (!error.getLoc()) error.setLoc(n.getLoc());
    report(error, n.getLoc());
  }
  root = nullptr;
  closePreProcessing();
}

void QorKalTypeChecker::visitExpression(const QorKalExpressionNode& n) {
  pollAbort();
  const QorKalExpression* e = n.getExpression();
  try {
    e->acceptVisitor(*this);
    if (!e->getTypeOrNull() && currentType) recordType(*e, currentType);
  } catch (TypeError& error) {
    if (!error.getLoc()) error.setLoc(n.getLoc());
    throw;
  }
}

void QorKalTypeChecker::visitOperand(const QorKalExpression& e) { visitNode(*e.getNode()); }

void QorKalTypeChecker::visitParenthesis(const QorKalParenthesisExpression& e) {
  visitOperand(*e.getExpression());
  recordType(e, currentType);
}

void QorKalTypeChecker::visitDimension(const QorKalDimensionNode& n) { n.acceptVisitorDeep(*this); }

void QorKalTypeChecker::visitType(const QorKalTypeNode& n) {
  pollAbort();
  KAL_CHECK_ASSERT(n.getType());
  currentType = n.getType();
}

void QorKalTypeChecker::visitConstraints(const QorKalConstraintsNode& n) {
  pollAbort();
  closePreProcessing();
  if (n.getSize() > 0 && n.getNodeInternal(0)) visitNode(*n.getNodeInternal(0));
  currentType = &T::VOID_TYPE;
}

void QorKalTypeChecker::visitUsing(const QorKalUsingNode& n) {
  pollAbort();
  int before = root->algorithmType;
  std::string name = n.getAlgorithm() ? n.getAlgorithm() : "";
  int now;
  if (name == "VORAX" || name == "QorVorax") {
    now = 2;
  } else if (name == "CP" || name == "QorCP") {
    now = 3;
  } else {
    TypeError error(M::CHECKER_ALGORITHM_UNKNOWN, name);
    error.setLoc(n.getLoc());
    throw error;
  }
  root->algorithmType = now;
  if (before != 1) {
    if (before != now) {
      TypeError error(M::CHECKER_ALGORITHM_CHANGE, name);
      error.setLoc(n.getLoc());
      throw error;
    }
    warn(M::CHECKER_ALGORITHM_AGAIN, name, n.getLoc());
  }
  currentType = &T::VOID_TYPE;
}

// ------------------------------------------------------------ qualifier recording

void QorKalTypeChecker::recordQualifiersStart(int& typeMark, int& nameMark) {
  if (qualifierDepth == 0) {
    qualifierTypes = std::make_unique<QorKalTypeList>();
    indexNames = std::make_unique<QorKalNameList>();
    indexTypes = std::make_unique<QorKalTypeList>();
    indexCollections = std::make_unique<QorKalTypeList>();
  }
  ++qualifierDepth;
  typeMark = qualifierTypes ? (int)qualifierTypes->size() : 0;
  nameMark = indexNames ? (int)indexNames->size() : 0;
}

void QorKalTypeChecker::recordQualifiersEnd(int typeMark, int nameMark) {
  --qualifierDepth;
  if (qualifierDepth <= 0) {
    qualifierDepth = 0;
    qualifierTypes.reset();
    indexNames.reset();
    indexTypes.reset();
    indexCollections.reset();
    return;
  }
  if (qualifierTypes && (int)qualifierTypes->size() > typeMark) qualifierTypes->resize(typeMark);
  if (indexNames && (int)indexNames->size() > nameMark) {
    indexNames->resize(nameMark);
    indexTypes->resize(nameMark);
    indexCollections->resize(nameMark);
  }
}

void QorKalTypeChecker::recordQualifiers(const QorKalExpression& collection) {
  if (!qualifierTypes) return;
  const QorKalType* t = collection.getTypeOrNull();
  if (expandedName && t && t->isRange()) {
    auto* named = new QorKalNamedType(env, *t, t->getName() ? t->getName() : t->getId());
    elementDefinitions->adoptType(named);
    const QorKalRangeDefinitionI* range = elementDefinitions->makeQualifierRangeDefinition(*named);
    SimpleRangeFinder finder(*elementDefinitions, const_cast<QorKalRangeDefinitionI&>(*range));
    collection.acceptVisitor(finder);
    qualifierTypes->push_back(named);
    return;
  }
  qualifierTypes->push_back(t);
}

void QorKalTypeChecker::recordQualifiers(const char* name, const QorKalType* type) {
  if (!indexNames) return;
  indexNames->push_back(name);
  indexTypes->push_back(type);
  const QorKalType* q = qualifierTypes && !qualifierTypes->empty() ? qualifierTypes->back() : nullptr;
  const QorKalType* collection = nullptr;
  if (q && q->isRange() && !q->asRange()->getItemType()->isFloat() && type == &T::INT) collection = q;
  if (q && q->isSet() && q->asSet()->getItemType()->isAssignableFrom(*type)) collection = q;
  indexCollections->push_back(collection);
}

void QorKalTypeChecker::recordExpandInfoStart() { ++qualifierDepth; }

void QorKalTypeChecker::recordExpandInfoEnd(long isSum) {
  int before = qualifierDepth--;
  if (before == 2 && expandedName && qualifierTypes && isSum)
    elementDefinitions->setExpandIndexInfo(expandedName, *indexNames, *indexTypes, *indexCollections);
}

void QorKalTypeChecker::processConstraintNaming(const QorKalExpression& label, const QorKalExpression& constraint,
                                                const char* name) {
  const QorKalElementDefinitionI* definition = elementDefinitions->getElementDefinition(name);
  QorKalConstraintDefinitionI* ct;
  if (definition->getKind() == QorKalElementDefinitionType::ARRAY) {
    auto* array = const_cast<QorKalArrayDefinitionI*>(definition->asArray());
    ct = const_cast<QorKalConstraintDefinitionI*>(array->getLeaf()->asConstraint());
    if (qualifierTypes) {
      if (ct->hasIndexInfo()) throw TypeError(M::CHECKER_DUPLICATE_CT_ASSIGNMENT, name);
      elementDefinitions->setIndexInfo(*array, *indexNames, *indexTypes, *indexCollections);
      ct = const_cast<QorKalConstraintDefinitionI*>(array->getLeaf()->asConstraint());
    }
  } else {
    ct = const_cast<QorKalConstraintDefinitionI*>(definition->asConstraint());
    if (ct->getForm() != -1) throw TypeError(M::CHECKER_DUPLICATE_CT_ASSIGNMENT, name);
  }
  ConstraintKindFinder finder;
  constraint.acceptVisitor(finder);
  ct->setForm(finder.form);
}

void QorKalTypeChecker::markNonLinear() {
  if (ast.getRoot()) ast.getRoot()->nonLinear = true;
  if (expandedDefinition) expandedDefinition->setNotLinear();
}

// ------------------------------------------------------------ operators

const QorKalType* QorKalTypeChecker::resolveOperator(const QorKalOperatorExpression& e, const QorKalOperator& op,
                                                     const QorKalTypeList& types,
                                                     const QorKalMessages::Key& missingKey,
                                                     const std::vector<std::string>& missingArgs,
                                                     bool checkAvailability) {
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, types));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(missingKey, missingArgs);
  if (checkAvailability) QorKalTypeRules::check(scope->getFunctionContext(), id);
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, types);
  const_cast<QorKalOperatorExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  currentType = result;
  return result;
}

void QorKalTypeChecker::visitBinary(const QorKalBinaryExpression& e) {
  QorKalPolishExpressionWalker walker;
  walker.init(e);
  std::vector<const QorKalType*> stack;
  while (walker.next()) {
    if (!walker.isOperator()) {
      const QorKalExpression* operand = walker.getExpression();
      // The operands are walked here, not through their nodes: an error in one
      // takes the operand's own location.
      try {
        operand->acceptVisitor(*this);
      } catch (TypeError& error) {
        if (!error.getLoc() && operand->getNodeOrNull()) error.setLoc(operand->getNodeOrNull()->getLoc());
        throw;
      }
      if (!operand->getTypeOrNull() && currentType) recordType(*operand, currentType);
      stack.push_back(currentType);
      continue;
    }
    const QorKalBinaryExpression* b = walker.getOperator();
    KAL_CHECK_ASSERT(stack.size() >= 2);
    const QorKalType* right = stack.back();
    stack.pop_back();
    const QorKalType* left = stack.back();
    stack.pop_back();
    const QorKalOperator& op = *b->getOperator();
    try {
      resolveOperator(*b, op, {left, right}, M::CHECKER_NO_BINARY_OP, {op.getName(), idOf(left), idOf(right)});
    } catch (TypeError& error) {
      if (!error.getLoc() && b->getNodeOrNull()) error.setLoc(b->getNodeOrNull()->getLoc());
      throw;
    }
    if (&scope->getFunctionContext() == &getEngineFunctionContext()) {
      if ((&op == &QorKalOperator::MULT && isDecisionVar(left) && isDecisionVar(right)) ||
          (&op == &QorKalOperator::POW && isDecisionVar(left)))
        markNonLinear();
    }
    stack.push_back(currentType);
  }
  currentType = stack.empty() ? currentType : stack.back();
}

void QorKalTypeChecker::visitUnary(const QorKalUnaryExpression& e) {
  const QorKalType* t = typeOfNode(*e.getExpression()->getNode());
  const QorKalOperator& op = *e.getOperator();
  resolveOperator(e, op, {t}, M::CHECKER_NO_UNARY_OP, {op.getName(), idOf(t)});
}

void QorKalTypeChecker::visitNary(const QorKalNaryExpression& e) {
  ScopeGuard guard(*this);
  const QorKalType* first = nullptr;
  QorKalTypeList types;
  for (int i = 0; i < e.getSize(); ++i) {
    const QorKalType* t = typeOfNode(*e.getExpression(i)->getNode());
    if (!first)
      first = t;
    else
      QorKalTypeRules::check(*first, *t);
    types.push_back(t);
  }
  const QorKalOperator& op = *e.getOperator();
  if (types.empty() && &op == &QorKalOperator::AND) {
    currentType = &T::BOOLEAN;
    return;
  }
  if (!first) first = &T::VOID_TYPE;
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, *first, 1L));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(M::CHECKER_NO_NARY_OP, op.getName(), idOf(first));
  if (!(&op == &QorKalOperator::AND && types.size() == 1)) QorKalTypeRules::check(scope->getFunctionContext(), id);
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, types);
  const_cast<QorKalNaryExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitRange(const QorKalRangeExpression& e) {
  const QorKalType* lower = typeOfNode(*e.getLower()->getNode());
  const QorKalType* upper = e.hasUpper() ? typeOfNode(*e.getUpper()->getNode()) : lower;
  const QorKalType* result;
  if (lower->isInt() && upper->isInt()) {
    result = e.hasUpper() ? static_cast<const QorKalType*>(&T::RANGE_INT) : &T::RANGE_INT_OPEN;
  } else if (!(lower->isInt() || lower->isFloat()) || !(upper->isInt() || upper->isFloat())) {
    throw TypeError(M::CHECKER_RANGE_MISMATCH, idOf(lower), idOf(upper));
  } else {
    // No open float range exists: an open bound reads as the float range.
    result = &T::RANGE_FLOAT;
  }
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitRangeCt(const QorKalRangeCtExpression& e) {
  const QorKalOperator& op = *e.getOperator();
  if (&op == &QorKalOperator::NO_RANGE_OP)
    throw TypeError(M::CHECKER_NO_SUPPORTED_RANGE_OP, e.getLeftOperator()->getName(),
                    e.getRightOperator()->getName());
  const QorKalType *left, *right;
  {
    ScopeGuard guard(*this);
    setEvalFunctionContext();
    left = typeOfNode(*e.getLeft()->getNode());
    right = typeOfNode(*e.getRight()->getNode());
  }
  const QorKalType* arg = typeOfNode(*e.getArg()->getNode());
  QorKalTypeList types{left, arg, right};
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, types));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(M::CHECKER_NO_RANGE_OP, {id.toString(), idOf(left), idOf(arg), idOf(right)});
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, types);
  const_cast<QorKalRangeCtExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, f->getResultType());
  QorKalTypeRules::check(scope->getFunctionContext(), id);
  currentType = result;
}

void QorKalTypeChecker::visitConditional(const QorKalConditionalExpression& e) {
  const QorKalType* condition;
  {
    ScopeGuard guard(*this);
    setCpOrEvalFunctionContext();
    condition = typeOfNode(*e.getCondition()->getNode());
  }
  QorKalTypeRules::check(T::BOOLEAN, *condition, *e.getCondition()->getNode());
  const QorKalType* thenType = typeOfNode(*e.getThen()->getNode());
  const QorKalType* elseType = e.hasElse() ? typeOfNode(*e.getElse()->getNode()) : thenType;
  const QorKalOperator& op = *e.getOperator();
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, T::BOOLEAN, *thenType, *elseType));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(M::CHECKER_NO_BINARY_OP, op.getName(), idOf(thenType), idOf(elseType));
  QorKalTypeRules::check(scope->getFunctionContext(), id);
  const QorKalType* result = QorKalTypeRules::checkInvokedType(*f, {condition, thenType, elseType});
  // An empty {} branch takes the set type of the conditional, so that it is built with the right items.
  if (result && result->isSet())
    for (const QorKalExpression* branch : {e.getThen(), e.hasElse() ? e.getElse() : nullptr}) {
      auto* empty = dynamic_cast<const QorKalSetExtensionExpression*>(branch);
      if (empty && !empty->hasExpressions()) recordType(*empty, result);
    }
  const_cast<QorKalConditionalExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  currentType = result;
}

const QorKalFunction* QorKalTypeChecker::getFunction(QorKalFunctionContext& context,
                                                     const QorKalAggregateExpression& e) {
  const QorKalType* body = typeOfNode(*e.getExpression()->getNode());
  KAL_CHECK_ASSERT(body);
  const QorKalOperator& op = *e.getOperator();
  QorKalFunctionId id = op.getFunctionId(QorKalSignature(env, *body));
  const QorKalFunction* f = functionTable->find(id);
  if (!f) throw TypeError(M::CHECKER_NO_AGGREGATE_OP, op.getName(), idOf(body));
  QorKalTypeRules::check(context, id);
  const QorKalType* result = f->invokedType({&T::VOID_TYPE, body});
  const_cast<QorKalAggregateExpression&>(e).setFunction(const_cast<QorKalFunction*>(f));
  recordType(e, result);
  return f;
}

void QorKalTypeChecker::visitAggregate(const QorKalAggregateExpression& e) {
  ScopeGuard guard(*this);
  const QorKalOperator& op = *e.getOperator();
  bool forall = false;
  for (Scope* s = scope; s; s = s->parent) {
    if (s->inFilter) throw TypeError(M::CHECKER_AGGREGATE_IN_FILTER, op.getName());
  }
  for (Scope* s = scope; s; s = s->parent) {
    if (s->inQualifier) throw TypeError(M::CHECKER_AGGREGATE_IN_QUALIFIER, op.getName());
    if (s->inForall) forall = true;
  }
  if (&op == &QorKalOperator::FORALL && !forall) scope->inForall = true;
  int typeMark, nameMark;
  recordQualifiersStart(typeMark, nameMark);
  bool expanding = expandedName != nullptr;
  if (expanding) recordExpandInfoStart();
  bool expandEnded = false;
  try {
    visitNode(*e.getQualifiers());
    getFunction(scope->getFunctionContext(), e);
    if (expanding) {
      expandEnded = true;
      recordExpandInfoEnd(&op == &QorKalOperator::SUM);
    }
    if (&scope->getFunctionContext() == &getEngineFunctionContext() && &op == &QorKalOperator::PROD &&
        isDecisionVar(e.getTypeOrNull()))
      markNonLinear();
    currentType = e.getTypeOrNull();
  } catch (...) {
    if (expanding && !expandEnded) recordExpandInfoEnd(0);
    recordQualifiersEnd(typeMark, nameMark);
    throw;
  }
  recordQualifiersEnd(typeMark, nameMark);
}

void QorKalTypeChecker::visitPiecewise(const QorKalPiecewiseExpression& e) {
  visitNode(*e.getPieces());
  const QorKalType* last = typeOfNode(*e.getLastSlope()->getNode());
  QorKalTypeRules::check(T::FLOAT, *last, *e.getLastSlope()->getNode());
  if (e.hasOffset()) visitNode(*e.getOffset());
  const QorKalType* result = &T::PWL_FUNCTION;
  if (e.hasNodeExpr()) {
    const QorKalType* arg = typeOfNode(*e.getNodeExpr()->getNode());
    QorKalTypeRules::check(T::FLOAT, *arg, *e.getNodeExpr()->getNode());
    result = &T::FLOAT;
  }
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression& e) {
  {
    ScopeGuard outer(*this);
    setEvalFunctionContext();
    {
      ScopeGuard inner(*this);
      visitNode(*e.getQualifiers());
      visitNode(*e.getPiece());
    }
    const QorKalType* last = typeOfNode(*e.getLastSlope()->getNode());
    QorKalTypeRules::check(T::FLOAT, *last, *e.getLastSlope()->getNode());
    if (e.hasOffset()) visitNode(*e.getOffset());
  }
  const QorKalType* result = &T::PWL_FUNCTION;
  if (e.hasNodeExpr()) {
    const QorKalType* arg = typeOfNode(*e.getNodeExpr()->getNode());
    QorKalTypeRules::check(T::FLOAT, *arg, *e.getNodeExpr()->getNode());
    result = &T::FLOAT;
  }
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitStepwise(const QorKalStepwiseExpression& e) {
  visitNode(*e.getSteps());
  const QorKalType* last = typeOfNode(*e.getLastValue()->getNode());
  QorKalTypeRules::check(T::FLOAT, *last, *e.getLastValue()->getNode());
  const QorKalType* result = &T::STEP_FUNCTION;
  if (e.hasNodeExpr()) {
    const QorKalType* arg = typeOfNode(*e.getNodeExpr()->getNode());
    QorKalTypeRules::check(T::FLOAT, *arg, *e.getNodeExpr()->getNode());
    result = &T::FLOAT;
  }
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitStepwiseAggregate(const QorKalStepwiseAggregateExpression& e) {
  {
    ScopeGuard outer(*this);
    setEvalFunctionContext();
    {
      ScopeGuard inner(*this);
      visitNode(*e.getQualifiers());
      visitNode(*e.getStep());
    }
    const QorKalType* last = typeOfNode(*e.getLastValue()->getNode());
    QorKalTypeRules::check(T::FLOAT, *last, *e.getLastValue()->getNode());
  }
  const QorKalType* result = &T::STEP_FUNCTION;
  if (e.hasNodeExpr()) {
    const QorKalType* arg = typeOfNode(*e.getNodeExpr()->getNode());
    QorKalTypeRules::check(T::FLOAT, *arg, *e.getNodeExpr()->getNode());
    result = &T::FLOAT;
  }
  recordType(e, result);
  currentType = result;
}

void QorKalTypeChecker::visitError(const QorKalErrorExpression&) {
  throw QorKalInternal("visitError", __FILE__, __LINE__);
}
