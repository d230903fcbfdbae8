#include "language/elements/element_view.h"

#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "language/elements/model_definition.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"

using Kind = QorKalElementType;

namespace {

int SetItemKind(const QorKalType* item, int intKind, int numKind, int stringKind, int tupleKind) {
  if (!item) return Kind::Unknown;
  if (item->isInt()) return intKind;
  if (item->isFloat()) return numKind;
  if (item->isString()) return stringKind;
  if (item->isTuple()) return tupleKind;
  return Kind::Unknown;
}

const QorKalType* ItemOf(const QorKalType& type) {
  if (const QorKalCollectionType* c = type.asCollection()) return c->getItemType();
  return nullptr;
}

}  // namespace

int QorKalElementTable::GetElementType(const QorKalType& type) {
  if (type.isArray()) {
    const QorKalType* item = type.asArray()->getTargetItemType();
    if (!item) return Kind::Unknown;
    if (item->isInt()) return Kind::IntMap;
    if (item->isFloat()) return Kind::NumMap;
    if (item->isString()) return Kind::StringMap;
    if (item->isTuple()) return Kind::TupleMap;
    if (item->isConstraint()) return Kind::ConstraintMap;
    if (item->isSet())
      return SetItemKind(ItemOf(*item), Kind::IntSetMap, Kind::NumSetMap, Kind::StringSetMap, Kind::TupleSetMap);
    if (item->isCumulFunction()) return Kind::CumulFunctionMap;
    if (item->isStateFunction()) return Kind::StateFunctionMap;
    if (item->isStepwiseFunction() || item->isPiecewiseFunction()) return Kind::PiecewiseFunctionMap;
    if (item->isInterval()) return Kind::IntervalVarMap;
    if (item->isSequence()) return Kind::SequenceVarMap;
    return Kind::Unknown;
  }
  if (type.isRange()) {
    const QorKalType* item = type.asRange() ? type.asRange()->getItemType() : nullptr;
    if (item && item->isInt()) return Kind::IntRange;
    if (item && item->isFloat()) return Kind::NumRange;
    return Kind::Unknown;
  }
  if (type.isSchema()) return Kind::TupleSchema;
  if (type.isTuple()) return Kind::Tuple;
  if (type.isSet()) return SetItemKind(ItemOf(type), Kind::IntSet, Kind::NumSet, Kind::StringSet, Kind::TupleSet);
  if (type.isInt()) return Kind::Int;
  if (type.isFloat()) return Kind::Num;
  if (type.isString()) return Kind::String;
  if (type.isConstraint()) return Kind::Constraint;
  if (type.isTemplate()) return Kind::Template;
  if (type.isCumulFunction()) return Kind::CumulFunction;
  if (type.isStateFunction()) return Kind::StateFunction;
  if (type.isStepwiseFunction() || type.isPiecewiseFunction()) return Kind::PiecewiseFunction;
  if (type.isInterval()) return Kind::IntervalVar;
  if (type.isSequence()) return Kind::SequenceVar;
  return Kind::Unknown;
}

QorKalElementTableElementI::QorKalElementTableElementI(QorEnvI* env, const char* name, const QorKalValue& value,
                                                       QorKalElementTable& table,
                                                       QorKalSolutionGetterI* solutionGetter)
    : QorKalElementI(env), _name(name), _value(value), _table(table), _solutionGetter(solutionGetter) {}

int QorKalElementTableElementI::getElementType() const {
  return _value.hasType() ? QorKalElementTable::GetElementType(*_value.getType()) : Kind::Unknown;
}

const QorKalLocationI& QorKalElementTableElementI::getLocation() const {
  if (!_value.hasLocation()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_value.getLocation();
}

void QorKalElementTableElementI::checkType(int expected) const {
  if (getElementType() == expected) return;
  // The element's own type is what we can name; the kind number is internal.
  const char* typeName = "?";
  if (_value.hasType()) {
    const QorKalType* t = _value.getType();
    typeName = t->getName() ? t->getName() : (t->getId() ? t->getId() : "?");
  }
  throw QorKalExceptionImpl(QorKalMessages::ELEMENT_WRONG_TYPE, _name, typeName);
}

void QorKalElementTableElementI::checkVariable() const {
  if (!isDecisionVariable()) throw QorKalExceptionImpl(QorKalMessages::ELEMENT_NO_DVAR, _name);
}

void QorKalElementTableElementI::checkDecisionExpr() const {
  if (!isDecisionExpression()) throw QorKalExceptionImpl(QorKalMessages::ELEMENT_NO_DEXPR, _name);
}

double QorKalElementTableElementI::asNum() const {
  int kind = getElementType();
  if (kind != Kind::Num && kind != Kind::Int) checkType(Kind::Num);
  return _value.getDouble();
}

long QorKalElementTableElementI::asInt() const {
  checkType(Kind::Int);
  return _value.getLong();
}

const char* QorKalElementTableElementI::asString() const {
  checkType(Kind::String);
  return _value.getString();
}

QorMapI* QorKalElementTableElementI::namedMap() const {
  auto* map = static_cast<QorMapI*>(_value.getPointer());
  if (map && !map->getName()) map->setName(_name);
  return map;
}

QorDiscreteDataCollectionI* QorKalElementTableElementI::namedCollection() const {
  auto* collection = static_cast<QorDiscreteDataCollectionI*>(_value.getPointer());
  if (collection && !collection->getName()) collection->setName(_name);
  return collection;
}

QorMapI* QorKalElementTableElementI::asNumMap() const {
  checkType(Kind::NumMap);
  return namedMap();
}

QorMapI* QorKalElementTableElementI::asIntMap() const {
  checkType(Kind::IntMap);
  return namedMap();
}

QorMapI* QorKalElementTableElementI::asSymbolMap() const {
  checkType(Kind::StringMap);
  return namedMap();
}

QorNumSetI* QorKalElementTableElementI::asNumSet() const {
  checkType(Kind::NumSet);
  return static_cast<QorNumSetI*>(namedCollection());
}

QorIntSetI* QorKalElementTableElementI::asIntSet() const {
  checkType(Kind::IntSet);
  return static_cast<QorIntSetI*>(namedCollection());
}

QorAnySetI* QorKalElementTableElementI::asSymbolSet() const {
  checkType(Kind::StringSet);
  return static_cast<QorAnySetI*>(namedCollection());
}

QorDiscreteDataCollectionI* QorKalElementTableElementI::asDiscreteDataCollection() const {
  return namedCollection();
}

QorIntRangeI* QorKalElementTableElementI::asIntRange() const {
  checkType(Kind::IntRange);
  return static_cast<QorIntRangeI*>(namedCollection());
}

QorKalTemplateDefinitionI* QorKalElementTableElementI::asTemplateDefinition() const {
  checkType(Kind::Template);
  return static_cast<QorKalTemplateDefinitionI*>(_value.getPointer());
}

bool QorKalElementTableElementI::isDecisionVariable() const {
  return !isInternalData() && _value.hasType() && _value.getType()->isDecisionVariable();
}
bool QorKalElementTableElementI::isMap() const { return _value.hasType() && _value.getType()->isArray(); }
bool QorKalElementTableElementI::isDiscreteDataCollection() const {
  return _value.hasType() && _value.getType()->isSet();
}
bool QorKalElementTableElementI::isDecisionExpression() const {
  return isInternalData() && _value.hasType() && _value.getType()->isDecisionVariable();
}
bool QorKalElementTableElementI::isExternalData() const { return _table.isExternalData(_name); }
bool QorKalElementTableElementI::isInternalData() const { return _table.isInternalData(_name); }
bool QorKalElementTableElementI::isPostProcessing() const { return _table.isPostProcessing(_name); }

QorKalElementTableIterator::QorKalElementTableIterator(QorEnvI* env, QorKalElementTable& table, bool ownsElements,
                                                       QorKalSolutionGetterI* solutionGetter)
    : QorKalElementIteratorI(env), _table(table), _ownsElements(ownsElements), _solutionGetter(solutionGetter) {
  table.getElementOrder(_names);
  _cursor = _names.begin();
}

QorKalElementTableIterator::~QorKalElementTableIterator() {
  if (_ownsElements) delete _last;
}

QorKalElementTableIterator& QorKalElementTableIterator::operator++() {
  if (ok()) ++_cursor;
  return *this;
}

QorKalElementI* QorKalElementTableIterator::operator*() {
  QorKalElementI* element = _table.makeElement(*_cursor, _solutionGetter);
  if (_ownsElements) {
    delete _last;
    _last = element;
  }
  return element;
}
