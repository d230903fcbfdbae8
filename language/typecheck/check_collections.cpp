// Typing of tuples, collections, indexing and qualifiers.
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

// Restores the pattern fields of a scope on every way out.
struct PatternRestore {
  QorKalTypeChecker::Scope& scope;
  const QorKalType* type;
  bool isTuple;
  explicit PatternRestore(QorKalTypeChecker::Scope& s) : scope(s), type(s.patternType), isTuple(s.patternIsTuple) {}
  ~PatternRestore() {
    scope.patternType = type;
    scope.patternIsTuple = isTuple;
  }
};

bool chainHas(const QorKalTypeChecker::Scope* s, bool QorKalTypeChecker::Scope::*flag) {
  for (; s; s = s->parent)
    if (s->*flag) return true;
  return false;
}
}  // namespace

void QorKalTypeChecker::visitTuple(const QorKalTupleExpression& e) {
  const QorKalCompositeNode* components = e.getComponents();
  const QorKalType* pattern = scope->patternType;
  if (!pattern) {
    auto* tuple = new QorKalTupleType(env);
    try {
      for (long i = 0; i < components->getSize(); ++i) {
        const QorKalType* t = typeOfNode(*components->getNode(i));
        tuple->addComponent(*t, "", 0);
      }
    } catch (...) {
      delete tuple;
      throw;
    }
    tuple->close();
    recordType(e, tuple, true);
    currentType = tuple;
    return;
  }
  if (!pattern->isTuple()) throw TypeError(M::CHECKER_TUPLE_PATTERN_TYPE, pattern->getId());
  const QorKalTupleType* tuple = pattern->asTuple();
  long n = components->getSize();
  if (tuple->getComponentCount() != n)
    throw TypeError(M::CHECKER_TUPLE_PATTERN_MISMATCH, tuple->getId(), std::to_string(n));
  for (long i = 0; i < n; ++i) {
    const QorKalType* expected = tuple->getComponentType(i);
    scope->patternType = expected;
    const QorKalNode& node = *components->getNode(i);
    const QorKalType* found = typeOfNode(node);
    QorKalTypeRules::check(*expected, *found, node);
  }
  recordType(e, pattern);
  currentType = pattern;
}

void QorKalTypeChecker::visitPattern(const QorKalPatternNode& n) {
  pollAbort();
  const QorKalType* item = currentType;
  {
    PatternRestore restore(*scope);
    scope->patternType = item;
    scope->patternIsTuple = item && item->isTuple();
    n.acceptVisitorDeep(*this);
  }
  const QorKalType* found = currentType;
  if (item && found) QorKalTypeRules::check(*item, *found, n);
  currentType = item;
}

void QorKalTypeChecker::visitTupleLocation(const QorKalTupleLocationExpression& e) {
  const QorKalType* prefix = typeOfNode(*e.getPrefix()->getNode());
  if (!prefix->isTuple()) throw TypeError(M::CHECKER_NO_TUPLE, prefix->getId());
  const QorKalTupleType* tuple = prefix->asTuple();
  if (!tuple->hasComponent(e.getId())) throw TypeError(M::CHECKER_NO_TUPLE_COMPONENT, prefix->getId(), e.getId());
  const QorKalType* t = tuple->getComponent(e.getId());
  recordType(e, t);
  currentType = t;
}

void QorKalTypeChecker::visitArraySlot(const QorKalArraySlotExpression& e) {
  const QorKalType* a = typeOfNode(*e.getArray()->getNode());
  if (!a->isArray()) throw TypeError(M::CHECKER_NO_ARRAY);
  const QorKalArrayType* array = a->asArray();
  const QorKalType* k = typeOfNode(*e.getIndex()->getNode());
  const QorKalType* indexSet = array->getIndexType();
  if (indexSet->isSet() && k->isTuple()) {
    const QorKalType* item = indexSet->asSet()->getItemType();
    QorKalTypeRules::checkIndexing(*indexSet, *k);
    if (item->isTuple() || item->isSet() || item->isArray()) {
      ReplaceTypeVisitor replace(*item);
      e.getIndex()->acceptVisitor(replace);
      // The index's own type may be released here: read the new one.
      const_cast<QorKalExpression*>(e.getIndex())->replaceType(*item);
      k = item;
    }
  } else {
    const QorKalType* value = array->getIndexValueType();
    if (!value) {
      if (!(indexSet->isRange() || indexSet->isSet() || indexSet == &T::JOKER)) {
        throw TypeError(M::CHECKER_ASSIGN_TYPE, indexSet->getId(), k->getId());
      }
      value = indexSet == &T::JOKER ? &T::JOKER : QorKalArrayType::GetIndexType(*indexSet);
      array->setIndexValueType(value);
    }
    QorKalTypeRules::check(*value, *k);
  }
  const QorKalType* item = array->getItemType();
  NameFinder finder(true);
  e.getArray()->acceptVisitor(finder);
  const char* name = finder.name ? finder.name : "";
  QorKalFunctionContext& context = scope->getFunctionContext();
  if (!context.allowDecisionVariables() && item->isDecisionVariable())
    throw TypeError(M::CHECKER_DECISIONVAR_ILLEGAL_USE, name);
  if (!context.supportArraySlot(*a, *k)) throw TypeError(M::CHECKER_ARRAY_SLOT, name, k->getId());
  recordType(e, item);
  currentType = item;
}

const QorKalType* QorKalTypeChecker::getCollectionItemType(const QorKalCompositeNode& items, long isSet) {
  const QorKalType* common = nullptr;
  for (long i = 0; i < items.getSize(); ++i) {
    const QorKalType* t = typeOfNode(*items.getNode(i));
    if (!t) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (isSet)
      QorKalTypeRules::checkSetItemType(*t, items);
    else
      QorKalTypeRules::checkArrayItemType(*t, items);
    if (common) {
      if (common->isAssignableFrom(*t)) continue;
      if (t->isAssignableFrom(*common)) {
        common = t;
        continue;
      }
      throw TypeError(M::CHECKER_COLLECTION_ITEM_TYPE, {"", common->getId(), t->getId()});
    }
    common = t;
  }
  return common ? common : &T::VOID_TYPE;
}

void QorKalTypeChecker::visitSetExtension(const QorKalSetExtensionExpression& e) {
  const QorKalType* item = &T::VOID_TYPE;
  if (e.hasExpressions()) {
    ScopeGuard guard(*this);
    item = getCollectionItemType(*e.getExpressions(), 1);
  }
  QorKalSetType* set = newSetType(item);
  recordType(e, set, true);
  currentType = set;
}

void QorKalTypeChecker::visitArrayExtension(const QorKalArrayExtensionExpression& e) {
  const QorKalType* item = &T::VOID_TYPE;
  if (e.hasExpressions()) {
    ScopeGuard guard(*this);
    guard.scope().inArrayExtension = true;
    item = getCollectionItemType(*e.getExpressions(), 0);
  }
  QorKalArrayType* array = newArrayType(item, &T::JOKER);
  recordType(e, array, true);
  currentType = array;
}

void QorKalTypeChecker::visitSetComprehension(const QorKalSetComprehensionExpression& e) {
  ScopeGuard guard(*this);
  if (chainHas(scope, &Scope::inFilter)) throw TypeError(M::CHECKER_AGGREGATE_IN_FILTER, "set");
  if (chainHas(scope, &Scope::inQualifier)) throw TypeError(M::CHECKER_AGGREGATE_IN_QUALIFIER, "set");
  visitNode(*e.getQualifiers());
  const QorKalType* item = typeOfNode(*e.getExpression()->getNode());
  QorKalTypeRules::checkSetItemType(*item, *e.getExpression()->getNode());
  QorKalSetType* set = newSetType(item);
  recordType(e, set, true);
  currentType = set;
}

void QorKalTypeChecker::visitArrayComprehension(const QorKalArrayComprehensionExpression& e) {
  ScopeGuard guard(*this);
  try {
    if (chainHas(scope, &Scope::inFilter)) throw TypeError(M::CHECKER_AGGREGATE_IN_FILTER, "array");
    if (chainHas(scope, &Scope::inQualifier)) throw TypeError(M::CHECKER_AGGREGATE_IN_QUALIFIER, "array");
    if (e.hasQualifiers()) visitNode(*e.getQualifiers());
    const QorKalType* k = typeOfNode(*e.getIndex()->getNode());
    if (k->isDecisionVariable()) k = k->asDecisionVar()->getMappedValueType();
    QorKalSetType* indexSet = newSetType(k);
    indexSet->setAcceptsRange(1);
    long count = arrayComprehensionCount++;
    if (arrayQualifiersMissing && e.hasQualifiers()) arrayQualifiersMissing = false;
    const QorKalType* item;
    try {
      item = typeOfNode(*e.getItem()->getNode());
      if (arrayComprehensionCount == count + 1) {
        if (arrayQualifiersMissing) throw TypeError(M::CHECKER_NEED_QUALIFIERS);
        if (item->isArray()) throw TypeError(M::CHECKER_ARRAY_UNSUPPORTED, item->getId());
      }
    } catch (...) {
      delete indexSet;
      throw;
    }
    QorKalArrayType* array = newArrayType(item, indexSet);
    array->setOwnedItemType(indexSet);
    recordType(e, array, true);
    currentType = array;
    arrayQualifiersMissing = true;
  } catch (...) {
    arrayQualifiersMissing = true;
    arrayComprehensionCount = 0;
    throw;
  }
}

const QorKalType* QorKalTypeChecker::getItemType(const QorKalQualifierNode& n) {
  const QorKalType* t = typeOfNode(*n.getNode(1));
  if (!t) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (*t == T::RANGE_INT && t->isRange()) return &T::INT;
  if (t->isSet() && t->asSet()->getItemType()) return t->asSet()->getItemType();
  throw TypeError(M::CHECKER_NO_QUALIFIER_TYPE, t->getId());
}

void QorKalTypeChecker::visitQualifier(const QorKalQualifierNode& n) {
  pollAbort();
  const QorKalType* item;
  {
    ScopeGuard guard(*this);
    guard.scope().inQualifier = true;
    item = getItemType(n);
  }
  currentType = item;
  recordQualifiers(*expressionNode(n.getNode(1)).getExpression());
  currentType = item;
  visitNode(*n.getNode(0));
  if (n.hasFilter()) {
    ScopeGuard guard(*this);
    setEvalFunctionContext();
    guard.scope().inFilter = true;
    const QorKalType* filter = typeOfNode(*n.getNode(2));
    QorKalTypeRules::check(T::BOOLEAN, *filter, n);
  }
  currentType = &T::VOID_TYPE;
}

void QorKalTypeChecker::visitSequenceQualifier(const QorKalSequenceQualifierNode& n) {
  pollAbort();
  const QorKalType* item = getItemType(n);
  if (n.isOrdered() && !(item->isPrimitive() || item->isTuple()))
    throw TypeError(M::CHECKER_CANNOT_ORDER, item->getId());
  currentType = item;
  recordQualifiers(*expressionNode(n.getNode(1)).getExpression());
  {
    PatternRestore restore(*scope);
    scope->patternType = item;
    scope->patternIsTuple = item->isTuple();
    visitNode(*n.getNode(0));
  }
  if (n.hasFilter()) {
    ScopeGuard guard(*this);
    setEvalFunctionContext();
    const QorKalType* filter = typeOfNode(*n.getNode(2));
    QorKalTypeRules::check(T::BOOLEAN, *filter, n);
  }
  currentType = &T::VOID_TYPE;
}
