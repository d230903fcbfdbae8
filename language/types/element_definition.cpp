#include "language/types/element_definition.h"

#include "language/messages/exceptions.h"
#include "language/messages/messages.h"

#define KAL_DEF_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

namespace {
const char* const KIND_NAMES[] = {"UNKNOWN",   "int",          "float",    "string",   "boolean",  "array",
                                  "set",       "constraint",   "range",    "tuple",    "tuple schema",
                                  "template",  "interval",     "sequence", "function", "cumul function",
                                  "state function", "$end"};
}  // namespace

const char* QorKalElementDefinitionType::ToString(long type) {
  if (type == 0) throw QorKalInternal("using unknown element definition type", __FILE__, __LINE__);
  KAL_DEF_ASSERT((unsigned long)type <= 17);
  return KIND_NAMES[type];
}

// ------------------------------------------------------------ casts

namespace {
[[noreturn]] void wrongKind(const QorKalElementDefinitionI& d, const char* expected) {
  throw QorKalExceptionImpl(QorKalMessages::ELEMENTDEFINITION_WRONG_TYPE, d.getName() ? d.getName() : "(unnamed)",
                            expected, QorKalElementDefinitionType::ToString(d.getKind()));
}

template <class T>
const T* castTo(const QorKalElementDefinitionI& d, int kind) {
  if (d.getKind() != kind) wrongKind(d, QorKalElementDefinitionType::ToString(kind));
  KAL_DEF_ASSERT(d.isType(T::GetTypeInfo()));
  return static_cast<const T*>(&d);
}
}  // namespace

const QorKalArrayDefinitionI* QorKalElementDefinitionI::asArray() const {
  return castTo<QorKalArrayDefinitionI>(*this, QorKalElementDefinitionType::ARRAY);
}
const QorKalSetDefinitionI* QorKalElementDefinitionI::asSet() const {
  return castTo<QorKalSetDefinitionI>(*this, QorKalElementDefinitionType::SET);
}
const QorKalRangeDefinitionI* QorKalElementDefinitionI::asRange() const {
  return castTo<QorKalRangeDefinitionI>(*this, QorKalElementDefinitionType::RANGE);
}
const QorKalTupleDefinitionI* QorKalElementDefinitionI::asTuple() const {
  return castTo<QorKalTupleDefinitionI>(*this, QorKalElementDefinitionType::TUPLE);
}
const QorKalTupleSchemaDefinitionI* QorKalElementDefinitionI::asTupleSchema() const {
  return castTo<QorKalTupleSchemaDefinitionI>(*this, QorKalElementDefinitionType::TUPLE_SCHEMA);
}
const QorKalTemplateElementDefinitionI* QorKalElementDefinitionI::asTemplate() const {
  return castTo<QorKalTemplateElementDefinitionI>(*this, QorKalElementDefinitionType::TEMPLATE);
}
const QorKalConstraintDefinitionI* QorKalElementDefinitionI::asConstraint() const {
  return castTo<QorKalConstraintDefinitionI>(*this, QorKalElementDefinitionType::CONSTRAINT);
}
const QorKalDecisionExprDefinitionI* QorKalElementDefinitionI::asDecisionExpression() const {
  if (!isDecisionExpression() || kind == QorKalElementDefinitionType::ARRAY) wrongKind(*this, "dexpr");
  KAL_DEF_ASSERT(isType(QorKalDecisionExprDefinitionI::GetTypeInfo()));
  return static_cast<const QorKalDecisionExprDefinitionI*>(this);
}

std::string QorKalElementDefinitionI::displayType() const {
  if (type) return type->getId();
  return QorKalElementDefinitionType::ToString(kind);
}

// ------------------------------------------------------------ kinds

QorKalSimpleDefinitionI::QorKalSimpleDefinitionI(QorEnvI* env, const char* name, int kind, long isDecisionVariable,
                                                 const QorKalSrcLoc* location, long external, long post)
    : QorKalElementDefinitionI(env, name, kind, location), decisionVariable(isDecisionVariable) {
  externalData = external;
  postProcessing = post;
  internalData = !decisionVariable && !external;
}

QorKalTemplateElementDefinitionI::~QorKalTemplateElementDefinitionI() = default;

void QorKalConstraintDefinitionI::setIndexInfo(const QorKalNameList& names, const QorKalDefinitionList& types,
                                               const QorKalDefinitionList& collections) {
  KAL_DEF_ASSERT(!hasIndex);
  KAL_DEF_ASSERT(types.size() == names.size() && collections.size() == names.size());
  hasIndex = true;
  indexNames = names;
  indexTypes = types;
  indexCollections = collections;
}

QorKalDecisionExprDefinitionI::QorKalDecisionExprDefinitionI(QorEnvI* env, const char* name, int kind,
                                                             const QorKalSrcLoc* location, long post)
    : QorKalElementDefinitionI(env, name, kind, location) {
  postProcessing = post;
  internalData = 1;
}

void QorKalDecisionExprDefinitionI::setSimpleGoal(const char* goalName, bool minimize) {
  simpleGoalName = goalName;
  simpleGoalMinimize = minimize;
  simpleGoalCount = 1;
}

void QorKalDecisionExprDefinitionI::setExpandIndexInfo(const QorKalNameList& names,
                                                       const QorKalDefinitionList& types,
                                                       const QorKalDefinitionList& collections) {
  if (hasExpandIndex) {
    // A second expansion makes the expression not expandable at all.
    hasExpandIndex = false;
    expandIndexNames.clear();
    expandIndexTypes.clear();
    expandIndexCollections.clear();
    return;
  }
  KAL_DEF_ASSERT(names.size() == types.size() && collections.size() == types.size());
  hasExpandIndex = true;
  expandIndexNames = names;
  expandIndexTypes = types;
  expandIndexCollections = collections;
}

void QorKalDecisionExprDefinitionI::setUsed(const QorKalDefinitionList& definitions) {
  usedDefinitions = definitions;
  for (const QorKalElementDefinitionI* d : definitions) {
    if (d->isDecisionExpression() && d->asDecisionExpression()->isNotLinear()) {
      notLinear = true;
      break;
    }
  }
}

QorKalRangeDefinitionI::QorKalRangeDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location,
                                               long post, const QorKalElementDefinitionI* leaf)
    : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::RANGE, location), leaf(leaf) {
  postProcessing = post;
  internalData = 1;
}

void QorKalRangeDefinitionI::setSimpleRange(const char* lowerText, const QorKalElementDefinitionI* lowerElement,
                                            const char* upperText, const QorKalElementDefinitionI* upperElement) {
  simpleLowerText = lowerText;
  simpleLowerElement = lowerElement;
  simpleUpperText = upperText;
  simpleUpperElement = upperElement;
}

const char* QorKalRangeDefinitionI::getSimpleLB() const {
  KAL_DEF_ASSERT(simpleLowerText);
  return simpleLowerText;
}
const char* QorKalRangeDefinitionI::getSimpleUB() const {
  KAL_DEF_ASSERT(simpleUpperText);
  return simpleUpperText;
}
const QorKalElementDefinitionI* QorKalRangeDefinitionI::getSimpleLBElement() const {
  KAL_DEF_ASSERT(simpleLowerElement);
  return simpleLowerElement;
}
const QorKalElementDefinitionI* QorKalRangeDefinitionI::getSimpleUBElement() const {
  KAL_DEF_ASSERT(simpleUpperElement);
  return simpleUpperElement;
}

bool QorKalTupleSchemaDefinitionI::isKey(const QorKalElementDefinitionI* component) const {
  if (!keySchema) return true;
  for (const QorKalElementDefinitionI* c : keySchema->components)
    if (c == component) return true;
  return false;
}

QorKalTupleDefinitionI::QorKalTupleDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location,
                                               long external, long post, const QorKalTupleSchemaDefinitionI* schema)
    : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::TUPLE, location), schema(schema) {
  externalData = external;
  postProcessing = post;
  internalData = !external;
}

void QorKalReferences::addReference(const char* componentName, const QorKalElementDefinitionI* referenced) {
  KAL_DEF_ASSERT(references.find(componentName) == references.end());
  references[componentName] = referenced;
}

bool QorKalReferences::isReference(const QorKalElementDefinitionI* component) const {
  KAL_DEF_ASSERT(hasReferences());
  return component->getName() && references.count(component->getName()) != 0;
}

const QorKalElementDefinitionI* QorKalReferences::getReference(const QorKalElementDefinitionI* component) const {
  KAL_DEF_ASSERT(hasReferences() && component->getName());
  auto it = references.find(component->getName());
  KAL_DEF_ASSERT(it != references.end());
  return it->second;
}

QorKalSetDefinitionI::QorKalSetDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location,
                                           long external, long post, const QorKalElementDefinitionI* item,
                                           int ordering)
    : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::SET, location), item(item), ordering(ordering) {
  externalData = external;
  postProcessing = post;
  internalData = !external;
}

QorKalArrayDefinitionI::QorKalArrayDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location,
                                               long external, long post, const QorKalDefinitionList& indexers,
                                               const QorKalElementDefinitionI* item, long ownsItem)
    : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::ARRAY, location),
      indexers(indexers),
      item(item),
      owns(ownsItem) {
  externalData = external;
  postProcessing = post;
  internalData = !external && !item->isDecisionVariable() && item->getKind() != QorKalElementDefinitionType::CONSTRAINT;
}

QorKalArrayDefinitionI::~QorKalArrayDefinitionI() {
  if (owns) delete item;
  for (size_t i = 0; i < ownedIndexers.size(); ++i)
    if (ownedIndexers[i]) delete indexers[i];
}

void QorKalArrayDefinitionI::replaceItem(const QorKalElementDefinitionI* definition) {
  if (owns && item != definition) delete item;
  item = definition;
}

void QorKalArrayDefinitionI::replaceIndexer(long position, const QorKalElementDefinitionI* definition) {
  KAL_DEF_ASSERT(position >= 0 && position < (long)indexers.size());
  if (ownedIndexers.empty()) ownedIndexers.assign(indexers.size(), 0);
  if (ownedIndexers[position] && indexers[position] != definition) delete indexers[position];
  indexers[position] = definition;
  ownedIndexers[position] = 1;
}

QorKalElementDefinitionIteratorI::QorKalElementDefinitionIteratorI(const QorKalElementDefinitionTable& t)
    : table(t), count(t.getSize()) {}

const QorKalElementDefinitionI* QorKalElementDefinitionIteratorI::operator*() const {
  return table.getElementDefinition(index);
}

// ------------------------------------------------------------ the table

QorKalElementDefinitionTable::~QorKalElementDefinitionTable() { endDefinitions(); }

void QorKalElementDefinitionTable::endDefinitions() {
  order.clear();
  for (auto& entry : byName) delete entry.second;
  for (auto& entry : byType) delete entry.second;
  byName.clear();
  byType.clear();
}

int QorKalElementDefinitionTable::GetElementDefinitionType(const QorKalType& t) {
  using K = QorKalElementDefinitionType;
  if (t.isBoolean()) return K::BOOLEAN;
  if (t.isInt()) return K::INT;
  if (t.isFloat()) return K::FLOAT;
  if (t.isString()) return K::STRING;
  if (t.isArray()) return K::ARRAY;
  if (t.isSet()) return K::SET;
  if (t.isRange()) return K::RANGE;
  if (t.isTuple()) return K::TUPLE;
  if (t.isSchema()) return K::TUPLE_SCHEMA;
  if (t.isConstraint()) return K::CONSTRAINT;
  if (t.isInterval()) return K::INTERVAL;
  if (t.isSequence()) return K::SEQUENCE;
  if (t.isFunction()) {
    if (t.isCumulFunction()) return K::CUMUL_FUNCTION;
    if (t.isStateFunction()) return K::STATE_FUNCTION;
    return K::FUNCTION;
  }
  if (t.isTemplate()) return K::TEMPLATE;
  return K::UNKNOWN;
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeElementDefinition(const char* name, const QorKalType& type,
                                                                              const QorKalSrcLoc* location,
                                                                              long external, long post) {
  using K = QorKalElementDefinitionType;
  int kind = GetElementDefinitionType(type);
  switch (kind) {
    case K::UNKNOWN:
      throw QorKalInternal("unsupported element definition type", __FILE__, __LINE__);
    case K::TEMPLATE:
      throw QorKalInternal("wrong entry point for template", __FILE__, __LINE__);
    case K::ARRAY:
      return makeArrayDefinition(name, type, location, external, post);
    case K::SET:
      return makeSetDefinition(name, type, location, external, post);
    case K::TUPLE:
      return makeTupleDefinition(name, type, location, external, post);
    case K::CONSTRAINT:
      return new QorKalConstraintDefinitionI(env, name, location);
    case K::RANGE: {
      const QorKalElementDefinitionI* leaf = findOrMake(*type.asRange()->getItemType(), nullptr);
      return new QorKalRangeDefinitionI(env, name, location, post, leaf);
    }
    case K::TUPLE_SCHEMA:
      return makeTupleSchemaDefinition(name, type, location, post);
    default:
      if (type.isDecisionExpression()) return new QorKalDecisionExprDefinitionI(env, name, kind, location, post);
      return new QorKalSimpleDefinitionI(env, name, kind, type.isDecisionVariable(), location, external, post);
  }
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeElementDefinition(const QorKalNamedType& named,
                                                                              const QorKalSrcLoc* location,
                                                                              long external, long post) {
  return makeElementDefinition(named.getName(), named.getTarget(), location, external, post);
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeArrayDefinition(const char* name, const QorKalType& type,
                                                                            const QorKalSrcLoc* location,
                                                                            long external, long post) {
  QorKalDefinitionList indexers;
  const QorKalArrayType* array = type.asArray();
  indexers.push_back(findOrMake(*array->getIndexType(), nullptr));
  const QorKalType* item = array->getItemType();
  while (item->isArray()) {
    array = item->asArray();
    indexers.push_back(findOrMake(*array->getIndexType(), nullptr));
    item = array->getItemType();
  }
  const QorKalElementDefinitionI* itemDefinition = findOrMake(*item, nullptr);
  return new QorKalArrayDefinitionI(env, name, location, external, post, indexers, itemDefinition, 0);
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeSetDefinition(const char* name, const QorKalType& type,
                                                                          const QorKalSrcLoc* location, long external,
                                                                          long post) {
  const QorKalSetType* set = type.asSet();
  int ordering;
  switch (set->getModifier()) {
    case QorKalSetType::NONE: ordering = -1; break;
    case QorKalSetType::ORDERED: ordering = 0; break;
    case QorKalSetType::SORTED: ordering = 1; break;
    case QorKalSetType::REVERSED: ordering = 2; break;
    default: throw QorKalInternal("unexpected set modifier", __FILE__, __LINE__);
  }
  const QorKalElementDefinitionI* item = findOrMake(*set->getItemType(), nullptr);
  return new QorKalSetDefinitionI(env, name, location, external, post, item, ordering);
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeTupleDefinition(const char* name, const QorKalType& type,
                                                                            const QorKalSrcLoc* location,
                                                                            long external, long post) {
  auto* tuple = const_cast<QorKalTupleType*>(type.asTuple());
  if (!tuple->getSchemaType()) tuple->useAnonymousSchema();
  KAL_DEF_ASSERT(tuple->getSchemaType());
  const QorKalElementDefinitionI* schema = findOrMake(*tuple->getSchemaType(), nullptr);
  KAL_DEF_ASSERT(schema && schema->isType(QorKalTupleSchemaDefinitionI::GetTypeInfo()));
  const auto* schemaDefinition = static_cast<const QorKalTupleSchemaDefinitionI*>(schema);
  return new QorKalTupleDefinitionI(env, name, location, external, post, schemaDefinition);
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::makeTupleSchemaDefinition(const char* name,
                                                                                  const QorKalType& type,
                                                                                  const QorKalSrcLoc* location,
                                                                                  long post) {
  const QorKalTupleType* tuple = type.asSchema()->getTupleType();
  KAL_DEF_ASSERT(tuple);
  auto* schema = new QorKalTupleSchemaDefinitionI(env, name, location, post);
  QorKalDefinitionList keys;
  for (long i = 0; i < tuple->getComponentCount(); ++i) {
    const QorKalElementDefinitionI* component =
        findOrMake(*tuple->getComponentType(i), tuple->getComponentName(i));
    schema->components.push_back(component);
    if (tuple->isKeyComponent(i)) keys.push_back(component);
  }
  if (!keys.empty() && name) {
    std::string keyName = std::string(name) + ".key";
    auto* keySchema = new QorKalTupleSchemaDefinitionI(env, QorKalMakeSymbol(env, keyName.c_str()), location, post);
    keySchema->components = keys;
    schema->keySchema = keySchema;
    const QorKalType* keyType = tuple->getKeyType() ? tuple->getKeyType() : tuple;
    addElementDefinition(nullptr, *keyType, keySchema);
  }
  return schema;
}

QorKalArrayDefinitionI* QorKalElementDefinitionTable::makeConstraintArrayDefinition(
    const char* name, const QorKalSrcLoc* location, const QorKalTypeList& qualifierTypes) {
  auto* item = new QorKalConstraintDefinitionI(env, nullptr, location);
  QorKalDefinitionList indexers;
  for (const QorKalType* t : qualifierTypes) indexers.push_back(findOrMake(*t, nullptr));
  return new QorKalArrayDefinitionI(env, name, location, 0, 0, indexers, item, 1);
}

const QorKalElementDefinitionI* QorKalElementDefinitionTable::findOrNull(const QorKalType& type, long byNameFirst) const {
  for (const QorKalElementDefinitionTable* t = this; t; t = t->parent) {
    if (byNameFirst && type.getName()) {
      auto it = t->byName.find(type.getName());
      if (it != t->byName.end()) return it->second;
    }
    auto it = t->byType.find(&type);
    if (it != t->byType.end()) return it->second;
  }
  return nullptr;
}

const QorKalElementDefinitionI* QorKalElementDefinitionTable::findOrMake(const QorKalType& type, const char* name) {
  if (const QorKalElementDefinitionI* found = findOrNull(type, name == nullptr)) return found;
  QorKalElementDefinitionI* made = makeElementDefinition(name, type, nullptr, 0, 0);
  made->type = &type;
  byType[&type] = made;
  return made;
}

const QorKalRangeDefinitionI* QorKalElementDefinitionTable::makeQualifierRangeDefinition(const QorKalType& type) {
  return findOrMake(type, nullptr)->asRange();
}

const QorKalRangeDefinitionI* QorKalElementDefinitionTable::setMutableRangeIndexer(QorKalArrayDefinitionI& array,
                                                                                  long position) {
  const QorKalElementDefinitionI* current = array.getIndexers().at(position);
  auto* range = new QorKalRangeDefinitionI(env, nullptr, current->getLocation(), current->isPostProcessing(),
                                           findOrMake(QorKalType::INT, nullptr));
  array.replaceIndexer(position, range);
  return range;
}

void QorKalElementDefinitionTable::addElementDefinition(const char* name, const QorKalType& type,
                                                        const QorKalElementDefinitionI* definition) {
  if (name) {
    order.push_back(name);
    KAL_DEF_ASSERT(byName.find(name) == byName.end());
    byName[name] = definition;
  } else {
    KAL_DEF_ASSERT(byType.find(&type) == byType.end());
    byType[&type] = definition;
  }
}

QorKalElementDefinitionI* QorKalElementDefinitionTable::addElementDefinition(const QorKalNamedType& named,
                                                                             const QorKalSrcLoc* location,
                                                                             long external, long post) {
  QorKalElementDefinitionI* definition = makeElementDefinition(named, location, external, post);
  definition->type = &named;
  addElementDefinition(named.getName(), named, definition);
  return definition;
}

const QorKalTemplateElementDefinitionI* QorKalElementDefinitionTable::addTemplateDefinition(
    const char* name, const QorKalSrcLoc* location, const QorKalAst* ast) {
  auto* definition = new QorKalTemplateElementDefinitionI(env, name, location, ast);
  addElementDefinition(name, QorKalType::TEMPLATE, definition);
  return definition;
}

QorKalConstraintDefinitionI* QorKalElementDefinitionTable::addLabeledConstraintDefinition(
    const char* name, const QorKalSrcLoc* location) {
  auto* definition = new QorKalConstraintDefinitionI(env, name, location);
  addElementDefinition(name, QorKalType::CONSTRAINT, definition);
  return definition;
}

QorKalArrayDefinitionI* QorKalElementDefinitionTable::addLabeledConstraintDefinition(
    const char* name, const QorKalSrcLoc* location, const QorKalTypeList& qualifierTypes,
    const QorKalNameList& indexNames, const QorKalTypeList& indexTypes, const QorKalTypeList& indexCollections) {
  QorKalArrayDefinitionI* definition = makeConstraintArrayDefinition(name, location, qualifierTypes);
  addElementDefinition(name, QorKalType::CONSTRAINT_ARRAY, definition);
  setIndexInfo(*definition, indexNames, indexTypes, indexCollections);
  return definition;
}

const QorKalElementDefinitionI* QorKalElementDefinitionTable::getElementDefinitionOrNull(const char* name) const {
  if (!name) return nullptr;
  for (const QorKalElementDefinitionTable* t = this; t; t = t->parent) {
    auto it = t->byName.find(name);
    if (it != t->byName.end()) return it->second;
  }
  return nullptr;
}

const QorKalElementDefinitionI* QorKalElementDefinitionTable::getElementDefinition(const char* name) const {
  const QorKalElementDefinitionI* d = getElementDefinitionOrNull(name);
  KAL_DEF_ASSERT(d);
  return d;
}

const QorKalElementDefinitionI* QorKalElementDefinitionTable::getElementDefinition(long position) const {
  KAL_DEF_ASSERT(position >= 0 && position < (long)order.size());
  auto it = byName.find(order[position]);
  KAL_DEF_ASSERT(it != byName.end());
  return it->second;
}

void QorKalElementDefinitionTable::buildIndexInfo(const QorKalTypeList& indexTypes,
                                                  const QorKalTypeList& indexCollections,
                                                  QorKalDefinitionList& indexDefinitions,
                                                  QorKalDefinitionList& collectionDefinitions) {
  for (size_t i = 0; i < indexTypes.size(); ++i) {
    indexDefinitions.push_back(findOrMake(*indexTypes[i], nullptr));
    const QorKalType* collection = indexCollections.at(i);
    collectionDefinitions.push_back(collection ? findOrMake(*collection, nullptr) : nullptr);
  }
}

void QorKalElementDefinitionTable::setIndexInfo(QorKalArrayDefinitionI& array, const QorKalNameList& indexNames,
                                                const QorKalTypeList& indexTypes,
                                                const QorKalTypeList& indexCollections) {
  QorKalDefinitionList types, collections;
  buildIndexInfo(indexTypes, indexCollections, types, collections);
  if (array.getItem() == findOrNull(QorKalType::CONSTRAINT, 0))
    // The fresh item belongs to this array alone, so the array ends it.
    array.adoptItem(new QorKalConstraintDefinitionI(env, nullptr, array.getLocation()));
  auto* item = const_cast<QorKalConstraintDefinitionI*>(array.getItem()->asConstraint());
  item->setIndexInfo(indexNames, types, collections);
}

void QorKalElementDefinitionTable::setExpandIndexInfo(const char* name, const QorKalNameList& indexNames,
                                                      const QorKalTypeList& indexTypes,
                                                      const QorKalTypeList& indexCollections) {
  const QorKalElementDefinitionI* d = getElementDefinition(name);
  if (d->getKind() == QorKalElementDefinitionType::ARRAY) d = d->asArray()->getItem();
  auto* expression = const_cast<QorKalDecisionExprDefinitionI*>(d->asDecisionExpression());
  QorKalDefinitionList types, collections;
  buildIndexInfo(indexTypes, indexCollections, types, collections);
  expression->setExpandIndexInfo(indexNames, types, collections);
}
