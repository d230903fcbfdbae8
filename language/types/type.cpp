#include "language/types/type.h"

#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

const char* QorKalMakeSymbol(QorEnvI* env, const char* text) {
  if (!env || !text) return text;
  return env->makeSymbol(text)->getName();
}

namespace {
bool isIntOrFloat(const QorKalType* t) { return t->isInt() || t->isFloat(); }
}  // namespace

// ---------------------------------------------------------------- QorKalType

const char* const QorKalType::ID_INCOMPLETE = "INCOMPLETE";

QorKalType::QorKalType(QorEnvI* e, const char* text) : env(e), id(nullptr) { id = makeId(text); }

QorKalType::~QorKalType() = default;

const char* QorKalType::makeId(const char* text) const { return QorKalMakeSymbol(env, text); }

bool QorKalType::isGenericFunction() const {
  return isFunction() && !isStateFunction() && !isCumulFunction() && !isPiecewiseFunction() &&
         !isStepwiseFunction();
}

const QorKalRangeType* QorKalType::asRange() const { return static_cast<const QorKalRangeType*>(this); }
const QorKalCollectionType* QorKalType::asCollection() const {
  return static_cast<const QorKalCollectionType*>(this);
}
const QorKalSetType* QorKalType::asSet() const { return static_cast<const QorKalSetType*>(this); }
const QorKalArrayType* QorKalType::asArray() const { return static_cast<const QorKalArrayType*>(this); }
const QorKalTupleType* QorKalType::asTuple() const { return static_cast<const QorKalTupleType*>(this); }
const QorKalSchemaType* QorKalType::asSchema() const { return static_cast<const QorKalSchemaType*>(this); }
const QorKalDecisionVarType* QorKalType::asDecisionVar() const {
  return static_cast<const QorKalDecisionVarType*>(this);
}
const QorKalFunctionType* QorKalType::asFunction() const { return static_cast<const QorKalFunctionType*>(this); }

const QorKalType* QorKalType::getSolutionType(long) const {
  throw QorKalInternal("pure virtual", __FILE__, __LINE__);
}

bool QorKalType::operator==(const QorKalType& other) const {
  if (this == &other || id == other.id) return true;
  if (env == other.env) return false;
  return id && other.id && std::strcmp(id, other.id) == 0;
}

bool QorKalType::isPrimitive() const {
  return !isDecisionVariable() && (isInt() || isFloat() || isString());
}

const char* GetTypeName(const QorKalType& type) {
  if (const char* name = type.getName()) return name;
  if (type.isTuple()) {
    const QorKalType* schema = type.asTuple()->getSchemaType();
    if (schema && schema->getName()) return schema->getName();
  }
  return type.getId();
}

// ------------------------------------------------------------ predefined

bool QorKalPredefinedType::isInt() const { return this == &INT || this == &INT_PLUS; }
bool QorKalPredefinedType::isFloat() const { return this == &FLOAT || this == &FLOAT_PLUS; }
bool QorKalPredefinedType::isString() const { return this == &STRING; }
bool QorKalPredefinedType::isBoolean() const { return this == &BOOLEAN; }
bool QorKalPredefinedType::isConstraint() const { return this == &CONSTRAINT; }
bool QorKalPredefinedType::isInterval() const { return this == &INTERVAL; }
bool QorKalPredefinedType::isSequence() const { return this == &SEQUENCE; }
bool QorKalPredefinedType::isTemplate() const { return this == &TEMPLATE; }

bool QorKalPredefinedType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this) return true;
  if (this == &JOKER || &source == &JOKER) return true;
  if (source.getName()) return isAssignableFrom(source.getTargetType());
  if (source.isDecisionVariable()) return isAssignableFrom(*source.asDecisionVar()->getMappedValueType());
  if (this == &FLOAT || this == &FLOAT_PLUS) return source.isFloat() || source.isInt() || source.isBoolean();
  if (this == &INT || this == &INT_PLUS) return source.isInt() || source.isBoolean();
  if (this == &BOOLEAN) return source.isBoolean();
  if (isRange() && asRange()->isOpen()) return source.isRange() && source.asRange()->getItemType()->isInt();
  if (this == &INTERVAL) return source.isInterval();
  if (this == &SEQUENCE) return source.isSequence();
  return false;
}

// ------------------------------------------------------------ decision vars

const QorKalType* QorKalDecisionVarType::getMappedValueType() const {
  if (valueType == &INT_PLUS || valueType == &BOOLEAN) return &INT;
  if (valueType == &FLOAT_PLUS) return &FLOAT;
  return valueType;
}

bool QorKalDecisionVarType::isInt() const { return getMappedValueType() == &INT; }
bool QorKalDecisionVarType::isFloat() const { return getMappedValueType() == &FLOAT; }
bool QorKalDecisionVarType::isBoolean() const { return valueType == &BOOLEAN; }
bool QorKalDecisionVarType::isInterval() const { return getMappedValueType()->isInterval(); }
bool QorKalDecisionVarType::isSequence() const { return getMappedValueType()->isSequence(); }

bool QorKalDecisionVarType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this || &source == &JOKER) return true;
  if (!source.isDecisionVariable()) return false;
  if (!isExpression && source.isDecisionExpression()) return false;
  return valueType->isAssignableFrom(source);
}

bool QorKalDecisionVarType::isAssignableFromRange(const QorKalRangeType& range) const {
  const QorKalType* item = range.getItemType();
  if (valueType->isInt() || valueType->isBoolean()) return INT.isAssignableFrom(*item);
  if (valueType->isFloat()) return FLOAT.isAssignableFrom(*item);
  return valueType->isAssignableFrom(*item);
}

const QorKalType* QorKalDecisionVarType::getSolutionType(long flag) const {
  const QorKalType* mapped = getMappedValueType();
  if (mapped == &INT) return flag == 0 ? static_cast<const QorKalType*>(&INT) : &FLOAT;
  if (mapped == &FLOAT) return &FLOAT;
  if (mapped->isInterval()) return &TUPLE;
  if (mapped->isSequence()) return &TUPLE_SET;
  return mapped;
}

// ------------------------------------------------------------ collections

QorKalCollectionType::~QorKalCollectionType() { delete tupleReferences; }

bool QorKalCollectionType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this) return true;
  if (!source.isCollection()) return false;
  const QorKalType* sourceItem = source.asCollection()->getItemType();
  if (sourceItem == &VOID_TYPE) return true;
  if (itemType->isInt() && sourceItem->isFloat()) return false;
  if (itemType->isTuple() && sourceItem->isTuple() && isReferencingAs(*sourceItem->asTuple())) return true;
  return itemType->isAssignableFrom(*sourceItem);
}

bool QorKalCollectionType::isTupleReference(long component) const {
  return tupleReferences && component >= 0 && component < (long)tupleReferences->size() &&
         (*tupleReferences)[component] != 0;
}

void QorKalCollectionType::setTupleReference(long component) {
  if (component < 0)
    throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
  long count = itemType->isTuple() ? itemType->asTuple()->getComponentCount() : 0;
  if (component >= count)
    throw QorWrongUsage(
        "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of "
        "array");
  if (!tupleReferences) tupleReferences = new std::vector<long>(count, 0);
  (*tupleReferences)[component] = 1;
}

bool QorKalCollectionType::isIndexableWith(const QorKalTupleType& tuple) const {
  if (!itemType->isTuple()) return false;
  const QorKalTupleType* item = itemType->asTuple();
  const QorKalTupleType* key = item->getKeyType() ? item->getKeyType() : item;
  if (item->isIndexableAs(tuple) || key->isIndexableAs(tuple)) return true;
  if (item->getComponentCount() == tuple.getComponentCount()) return isReferencingAs(tuple);
  return false;
}

bool QorKalCollectionType::isReferencingAs(const QorKalTupleType& tuple) const {
  if (!tupleReferences || !itemType->isTuple()) return false;
  const QorKalTupleType* item = itemType->asTuple();
  long n = item->getComponentCount();
  if (n != tuple.getComponentCount()) return false;
  for (long i = 0; i < n; ++i) {
    item->checkComponentIndex(i);
    tuple.checkComponentIndex(i);
    const QorKalType* mine = item->getComponentType(i);
    const QorKalType* theirs = tuple.getComponentType(i);
    if ((*tupleReferences)[i] != 0 && theirs->isTuple()) {
      const QorKalTupleType* t = mine->isTuple() ? mine->asTuple() : nullptr;
      if (!t) return false;
      const QorKalTupleType* key = t->getKeyType() ? t->getKeyType() : t;
      if (!key->isIndexableAs(*theirs->asTuple())) return false;
    } else if (!mine->isAssignableFrom(*theirs)) {
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------ sets

void QorKalSetType::init() {
  std::string text;
  switch (modifier) {
    case ORDERED: text = "ordered "; break;
    case SORTED: text = "sorted "; break;
    case REVERSED: text = "reversed "; break;
    default: break;
  }
  text += "{";
  text += GetTypeName(*itemType);
  text += "}";
  id = makeId(text.c_str());
}

bool QorKalSetType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this) return true;
  if (acceptsRange && source.isRange()) {
    const QorKalType* rangeItem = source.asRange()->getItemType();
    if (!itemType->isAssignableFrom(*rangeItem)) return false;
    if (isIntOrFloat(itemType)) return itemType->isInt() == rangeItem->isInt();
    return true;
  }
  if (!source.isSet() || !QorKalCollectionType::isAssignableFrom(source)) return false;
  const QorKalType* a = itemType;
  const QorKalType* b = source.asSet()->getItemType();
  if (!isIntOrFloat(a) || !isIntOrFloat(b)) return true;
  return a->isAssignableFrom(*b) && a->isInt() == b->isInt();
}

bool QorKalJokerSetType::isAssignableFrom(const QorKalType& source) const { return source.isSet(); }

// ------------------------------------------------------------ arrays

QorKalArrayType::QorKalArrayType(QorEnvI* e, const QorKalType* item, const QorKalType* index)
    : QorKalCollectionType(e, nullptr, item), indexType(index) {
  id = ID_INCOMPLETE;
}

QorKalArrayType::QorKalArrayType(const char* text, const QorKalType* item, const QorKalType* index,
                                 const QorKalType* targetItem)
    : QorKalCollectionType(nullptr, text, item), indexType(index), targetItemType(targetItem) {}

QorKalArrayType::~QorKalArrayType() {
  delete ownedItemType;
  delete solutionType;
  delete flaggedSolutionType;
}

void QorKalArrayType::setOwnedItemType(QorKalType* t) {
  if (ownedItemType != t) delete ownedItemType;
  ownedItemType = t;
}

void QorKalArrayType::init() {
  if (itemType->isArray()) {
    auto* item = const_cast<QorKalArrayType*>(itemType->asArray());
    item->parentArray = this;
    item->init();
  }
  const QorKalType* base = this;
  while (true) {
    if (base->isArray()) {
      const QorKalArrayType* a = base->asArray();
      if (a->targetItemType) {
        base = a->targetItemType;
        break;
      }
      base = a->itemType;
    } else {
      break;
    }
  }
  std::string text = GetTypeName(*base);
  if (parentArray) text += "[]";
  text += getDimensions();
  id = makeId(text.c_str());
}

std::string QorKalArrayType::getDimensions() const {
  std::string text = "[";
  text += GetTypeName(*indexType);
  text += "]";
  if (itemType->isArray()) text += itemType->asArray()->getDimensions();
  return text;
}

const QorKalType* QorKalArrayType::getTargetItemType() const {
  const QorKalType* t = this;
  while (t->isArray()) {
    const QorKalArrayType* a = t->asArray();
    if (a->targetItemType) return a->targetItemType;
    t = a->itemType;
  }
  return t;
}

long QorKalArrayType::getDimensionCount() const {
  long n = 1;
  for (const QorKalType* t = itemType; t->isArray(); t = t->asArray()->itemType) ++n;
  return n;
}

bool QorKalArrayType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this) return true;
  if (!source.isArray() || !QorKalCollectionType::isAssignableFrom(source)) return false;
  const QorKalArrayType* s = source.asArray();
  if (s->parentArray && !parentArray) return false;
  if (targetItemType && !targetItemType->isAssignableFrom(*s->getTargetItemType())) return false;
  if (indexType->isAssignableFrom(*s->indexType) || s->indexType->isAssignableFrom(*indexType)) return true;
  if (s->indexType->isCollection()) {
    const QorKalType* sourceItem = s->indexType->asCollection()->getItemType();
    if (sourceItem->isTuple() && indexType->isCollection())
      return indexType->asCollection()->isIndexableWith(*sourceItem->asTuple());
  }
  return false;
}

const QorKalType* QorKalArrayType::GetIndexType(const QorKalType& indexSet) {
  if (RANGE_INT.isAssignableFrom(indexSet)) return &INT;
  if (RANGE_FLOAT.isAssignableFrom(indexSet)) return &FLOAT;
  if (indexSet.isSet()) return indexSet.asSet()->getItemType();
  throw QorKalInternal("index type", indexSet.getId(), __FILE__, __LINE__);
}

const QorKalType* QorKalArrayType::getSolutionType(long flag) const {
  QorKalArrayType*& cache = flag == 0 ? solutionType : flaggedSolutionType;
  if (!cache) {
    const QorKalType* item = itemType->getSolutionType(flag);
    auto* made = new QorKalArrayType(env, item, indexType);
    made->init();
    cache = made;
  }
  return cache;
}

// ------------------------------------------------------------ tuples

QorKalTupleType::QorKalTupleType(QorEnvI* e) : QorKalType(e, nullptr) { id = ID_INCOMPLETE; }

QorKalTupleType::QorKalTupleType(const char* text) : QorKalType(nullptr, text) { closed = 1; }

QorKalTupleType::~QorKalTupleType() {
  if (!env) return;
  delete keyType;
  delete keyIndexes;
  if (ownsSchemaType) delete schemaType;
}

const char* QorKalTupleType::displayName() const { return getName() ? getName() : id; }

void QorKalTupleType::addComponent(const QorKalType& type, const char* name, long isKey) {
  componentTypes.push_back(&type);
  componentNames.push_back(makeId(name ? name : ""));
  keyFlags.push_back(isKey);
}

const QorKalType* QorKalTupleType::getComponentType(long i) const {
  checkComponentIndex(i);
  return componentTypes[i];
}

const char* QorKalTupleType::getComponentName(long i) const {
  checkComponentIndex(i);
  return componentNames[i];
}

bool QorKalTupleType::isKeyComponent(long i) const {
  checkComponentIndex(i);
  return keyFlags[i] != 0;
}

bool QorKalTupleType::hasDeclaredKeys() const {
  for (long f : keyFlags)
    if (f) return true;
  return false;
}

void QorKalTupleType::close() {
  closed = 1;
  if (!env) return;
  std::string text = "<";
  for (size_t i = 0; i < componentTypes.size(); ++i) {
    if (i) text += ",";
    if (keyFlags[i]) {
      text += "!";
      if (!keyType) keyType = new QorKalTupleType(env);
      keyType->addComponent(*componentTypes[i], componentNames[i], 0);
    }
    if (componentNames[i] && *componentNames[i]) {
      text += componentNames[i];
      text += ":";
    }
    text += componentTypes[i]->getId();
  }
  text += ">";
  id = makeId(text.c_str());
  if (keyType) {
    keyType->setKeyOfType(*this);
    keyType->close();
  } else {
    setKeyOfSelf();
  }
}

void QorKalTupleType::setKeyOfType(const QorKalTupleType& tuple) {
  keyOf = &tuple;
  delete keyIndexes;
  keyIndexes = new std::vector<long>();
  for (size_t i = 0; i < tuple.keyFlags.size(); ++i)
    if (tuple.keyFlags[i]) keyIndexes->push_back((long)i);
}

void QorKalTupleType::setKeyOfSelf() {
  auto* key = new QorKalTupleType(env);
  for (size_t i = 0; i < componentTypes.size(); ++i) key->addComponent(*componentTypes[i], componentNames[i], 0);
  key->keyOf = this;
  key->keyIndexes = new std::vector<long>();
  for (size_t i = 0; i < componentTypes.size(); ++i) key->keyIndexes->push_back((long)i);
  key->id = id;
  key->closed = 1;
  delete keyType;
  keyType = key;
}

long QorKalTupleType::findComponentIndex(const char* name) const {
  if (!name || !*name || componentNames.empty()) return -1;
  const char* symbol = makeId(name);
  for (size_t i = 0; i < componentNames.size(); ++i) {
    if (componentNames[i] == symbol) return (long)i;
    // Predefined tuples have no environment: compare texts.
    if (!env && componentNames[i] && std::strcmp(componentNames[i], name) == 0) return (long)i;
  }
  return -1;
}

bool QorKalTupleType::hasComponent(const char* name) const { return findComponentIndex(name) != -1; }

long QorKalTupleType::getComponentIndex(const char* name) const {
  long i = findComponentIndex(name);
  if (i == -1) throw NoComponent(displayName(), name ? name : "");
  return i;
}

const QorKalType* QorKalTupleType::getComponent(const char* name) const {
  return componentTypes[getComponentIndex(name)];
}

void QorKalTupleType::checkComponentIndex(long i) const {
  if (i < 0 || i >= (long)componentNames.size()) throw NoComponent(displayName(), std::to_string(i));
}

void QorKalTupleType::setSchemaType(QorKalType* schema, long owns) {
  if (ownsSchemaType && schemaType != schema) delete schemaType;
  schemaType = schema;
  ownsSchemaType = owns;
}

void QorKalTupleType::useAnonymousSchema() {
  if (schemaType) return;
  schemaType = new QorKalSchemaType(*this, "anonymous");
  ownsSchemaType = 1;
}

bool QorKalTupleType::isAssignableFrom(const QorKalType& source) const {
  if (&source == this) return true;
  if (!source.isTuple()) return false;
  const QorKalTupleType* s = source.asTuple();
  if (s == &TUPLE || s == this) return true;
  long n = getComponentCount();
  if (n != s->getComponentCount()) return false;
  if (s->schemaType && keyType) {
    if (!s->keyType) return false;
    for (long i = 0; i < n; ++i)
      if (keyFlags[i] && !s->keyFlags[i]) return false;
  }
  for (long i = 0; i < n; ++i)
    if (!componentTypes[i]->isAssignableFrom(*s->componentTypes[i])) return false;
  return true;
}

bool QorKalTupleType::isIndexableAs(const QorKalTupleType& other) const {
  if (isAssignableFrom(other)) return true;
  long n = getComponentCount();
  if (n != other.getComponentCount() || !keyOf) return false;
  for (long i = 0; i < n; ++i) {
    const QorKalType* mine = componentTypes[i];
    const QorKalType* theirs = other.componentTypes[i];
    if (mine->isAssignableFrom(*theirs)) continue;
    if (mine->isTuple() && theirs->isTuple()) {
      const QorKalTupleType* t = mine->asTuple();
      const QorKalTupleType* key = t->getKeyType() ? t->getKeyType() : t;
      if (key->isIndexableAs(*theirs->asTuple())) continue;
    }
    return false;
  }
  return true;
}

bool QorKalJokerTupleType::isAssignableFrom(const QorKalType& source) const { return source.isTuple(); }

// ------------------------------------------------------------ schemas

QorKalSchemaType::QorKalSchemaType(const QorKalTupleType* tuple)
    : QorKalType(tuple->getEnv(), (std::string("tuple") + tuple->getId()).c_str()),
      tupleType(tuple),
      ownsTupleType(1) {}

QorKalSchemaType::QorKalSchemaType(const QorKalTupleType& tuple, const char* prefix)
    : QorKalType(tuple.getEnv(), (std::string(prefix) + "tuple" + tuple.getId()).c_str()), tupleType(&tuple) {}

QorKalSchemaType::QorKalSchemaType(const char* text, std::nullptr_t) : QorKalType(nullptr, text) {}

QorKalSchemaType::~QorKalSchemaType() {
  if (ownsTupleType) delete tupleType;
}

// ------------------------------------------------------------ functions

bool QorKalFunctionType::isStepwiseFunction() const { return this == &STEP_FUNCTION; }
bool QorKalFunctionType::isPiecewiseFunction() const { return this == &PWL_FUNCTION; }
bool QorKalFunctionType::isCumulFunction() const { return this == &CUMUL_FUNCTION; }
bool QorKalFunctionType::isStateFunction() const { return this == &STATE_FUNCTION; }

bool QorKalFunctionType::isAssignableFrom(const QorKalType& source) const {
  const QorKalType& s = source.getTargetType();
  if (&s == this) return true;
  if (invokeFunctionName) return false;
  return s.isFunction() && isGenericFunction();
}

const QorKalType* QorKalFunctionType::getSolutionType(long flag) const {
  if (this == &CUMUL_FUNCTION || this == &STATE_FUNCTION) return &STEP_FUNCTION;
  return QorKalType::getSolutionType(flag);
}

// ------------------------------------------------------------ named types

QorKalNamedType::QorKalNamedType(QorEnvI* e, const QorKalType& t, const char* n)
    : QorKalType(e, t.getId()), target(t), name(n) {}
