#include "language/elements/element_view.h"

#include "language/arrays/map.h"
#include "language/elements/map_helper.h"
#include "language/elements/solution_values.h"
#include "language/run/settings.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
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
  return type.isCollection() ? type.asCollection()->getItemType() : nullptr;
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
    const QorKalType* item = type.asRange()->getItemType();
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

void* QorKalElementTableElementI::checkedObject(QorTypeInfo expected) const {
  if (_value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  void* object = _value.getPointer();
  if (object && expected && !static_cast<QorRtti*>(static_cast<QorRttiEnvObjectI*>(object))->isType(expected))
    throw QorKalAssertFailed(__FILE__, __LINE__);
  return object;
}

double QorKalElementTableElementI::asNum() const {
  int kind = getElementType();
  if (kind != Kind::Int) checkType(Kind::Num);
  return _table.getNum(_name, _value, _solutionGetter);
}

long QorKalElementTableElementI::asInt() const {
  checkType(Kind::Int);
  return _table.getInt(_name, _value, _solutionGetter);
}

const char* QorKalElementTableElementI::asString() const {
  checkType(Kind::String);
  if (_value.getTag() != QorKalValue::STRING) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _value.getString();
}

QorTupleI* QorKalElementTableElementI::asTuple() const {
  if (isDecisionVariable()) {
    checkType(Kind::IntervalVar);
    return _table.getTuple(_name, _value, _solutionGetter);
  }
  checkType(Kind::Tuple);
  return static_cast<QorTupleI*>(checkedObject(nullptr));
}

QorMapI* QorKalElementTableElementI::namedMap() const {
  auto* map = static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
  if (map && !map->getName()) map->setName(_name);
  return map;
}

QorDiscreteDataCollectionI* QorKalElementTableElementI::namedCollection() const {
  auto* collection = static_cast<QorDiscreteDataCollectionI*>(checkedObject(QorDiscreteDataCollectionI::GetTypeInfo()));
  if (collection && !collection->getName()) collection->setName(_name);
  return collection;
}

QorMapI* QorKalElementTableElementI::asNumMap() const {
  checkType(Kind::NumMap);
  QorMapI* map = _table.getNumMap(_name, _value, _solutionGetter);
  if (map && !map->getName()) map->setName(_name);
  return map;
}

QorMapI* QorKalElementTableElementI::asIntMap() const {
  checkType(Kind::IntMap);
  QorMapI* map = _table.getIntMap(_name, _value, _solutionGetter);
  if (map && !map->getName()) map->setName(_name);
  return map;
}

QorMapI* QorKalElementTableElementI::asSymbolMap() const {
  checkType(Kind::StringMap);
  return namedMap();
}

QorAbstractMapI* QorKalElementTableElementI::asTupleMap() const {
  if (isDecisionVariable()) {
    checkType(Kind::IntervalVarMap);
    return _table.getTupleMap(_name, _value, _solutionGetter);
  }
  checkType(Kind::TupleMap);
  return static_cast<QorAbstractMapI*>(checkedObject(QorAbstractMapI::GetTypeInfo()));
}

QorMapI* QorKalElementTableElementI::asNumSetMap() const {
  checkType(Kind::NumSetMap);
  return namedMap();
}

QorMapI* QorKalElementTableElementI::asIntSetMap() const {
  checkType(Kind::IntSetMap);
  return namedMap();
}

QorMapI* QorKalElementTableElementI::asSymbolSetMap() const {
  checkType(Kind::StringSetMap);
  return namedMap();
}

QorMapI* QorKalElementTableElementI::asTupleSetMap() const {
  if (isDecisionVariable()) {
    checkType(Kind::SequenceVarMap);
    return _table.getTupleSetMap(_name, _value, _solutionGetter);
  }
  checkType(Kind::TupleSetMap);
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

QorTupleCollectionI* QorKalElementTableElementI::asTupleSet() const {
  if (isDecisionVariable()) {
    checkType(Kind::SequenceVar);
    return _table.getTupleSet(_name, _value, _solutionGetter);
  }
  checkType(Kind::TupleSet);
  return reinterpret_cast<QorTupleCollectionI*>(namedCollection());
}

QorNumRangeI* QorKalElementTableElementI::asNumRange() const {
  checkType(Kind::NumRange);
  auto* range = static_cast<QorNumRangeI*>(checkedObject(QorNumRangeI::GetTypeInfo()));
  if (range && !range->getName()) range->setName(_name);
  return range;
}

QorIntRangeI* QorKalElementTableElementI::asIntRange() const {
  checkType(Kind::IntRange);
  return static_cast<QorIntRangeI*>(namedCollection());
}

QorTupleSchemaI* QorKalElementTableElementI::asTupleSchema() const {
  checkType(Kind::TupleSchema);
  return static_cast<QorTupleSchemaI*>(checkedObject(nullptr));
}

QorConstraintI* QorKalElementTableElementI::asConstraint() const {
  checkType(Kind::Constraint);
  return static_cast<QorConstraintI*>(checkedObject(QorConstraintI::GetTypeInfo()));
}

QorMapI* QorKalElementTableElementI::asConstraintMap() const {
  checkType(Kind::ConstraintMap);
  auto* map = static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
  if (map && !map->getName()) {
    long consistent = _table.getSettings().isDumpConsistent() ? 1 : 0;
    QorKalMapHelper::SetName(map, _name, -1, 1, consistent);
    QorKalMapHelper::Iterator it(map, -1, consistent, -1, -1);
    for (; it.ok(); it.next()) {
      QorMapI* level = it.getItemMap();
      QorKalObject item = level->getAtAbsoluteIndex(it.getAbsoluteItemIndex());
      auto* object = static_cast<QorExtractableI*>(item.getPointer());
      if (object && object->isType(QorExtractableI::GetTypeInfo())) object->setNameNoNotif(it.indexToString(_name));
    }
  }
  return map;
}

QorKalTemplateDefinitionI* QorKalElementTableElementI::asTemplateDefinition() const {
  checkType(Kind::Template);
  return static_cast<QorKalTemplateDefinitionI*>(_value.getPointer());
}

bool QorKalElementTableElementI::isDecisionVariable() const {
  return !isInternalData() && _value.hasType() && QorKalElementTable::IsDecisionVariableType(_value.getType());
}
bool QorKalElementTableElementI::isMap() const { return _value.hasType() && _value.getType()->isArray(); }
bool QorKalElementTableElementI::isDiscreteDataCollection() const {
  return _value.hasType() && _value.getType()->isSet();
}
bool QorKalElementTableElementI::isDecisionExpression() const {
  return isInternalData() && _value.hasType() && QorKalElementTable::IsDecisionVariableType(_value.getType());
}
bool QorKalElementTableElementI::isExternalData() const { return _table.isExternalData(_name); }
bool QorKalElementTableElementI::isInternalData() const { return _table.isInternalData(_name); }
bool QorKalElementTableElementI::isPostProcessing() const { return _table.isPostProcessing(_name); }

QorNumVarI* QorKalElementTableElementI::asNumVar() const {
  checkVariable();
  checkType(Kind::Num);
  return static_cast<QorNumVarI*>(checkedObject(QorNumVarI::GetTypeInfo()));
}

QorNumVarI* QorKalElementTableElementI::asIntVar() const {
  checkVariable();
  checkType(Kind::Int);
  return static_cast<QorNumVarI*>(checkedObject(QorNumVarI::GetTypeInfo()));
}

QorNumExprI* QorKalElementTableElementI::asNumExpr() const {
  checkDecisionExpr();
  return static_cast<QorNumExprI*>(checkedObject(QorNumExprI::GetTypeInfo()));
}

QorIntExprI* QorKalElementTableElementI::asIntExpr() const {
  checkDecisionExpr();
  checkType(Kind::Int);
  return static_cast<QorIntExprI*>(checkedObject(QorIntExprI::GetTypeInfo()));
}

QorMapI* QorKalElementTableElementI::asNumVarMap() const {
  checkVariable();
  checkType(Kind::NumMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}

QorMapI* QorKalElementTableElementI::asIntVarMap() const {
  checkVariable();
  checkType(Kind::IntMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}

QorAbstractMapI* QorKalElementTableElementI::asNumExprMap() const {
  checkDecisionExpr();
  checkType(Kind::NumMap);
  return static_cast<QorAbstractMapI*>(checkedObject(QorAbstractMapI::GetTypeInfo()));
}

QorAbstractMapI* QorKalElementTableElementI::asIntExprMap() const {
  checkDecisionExpr();
  checkType(Kind::IntMap);
  return static_cast<QorAbstractMapI*>(checkedObject(QorAbstractMapI::GetTypeInfo()));
}

QorExtractableArray QorKalElementTableElementI::asNumVarArray() const {
  checkVariable();
  QorMapI* map = getElementType() == Kind::IntMap ? asIntVarMap() : asNumVarMap();
  if (!map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getEnv");
  QorExtractableArray result(map->getEnv(), 0);
  QorKalMapHelper::Iterator it(map, -1, -1, -1);
  for (; it.ok(); it.next()) {
    QorKalObject item = it.getItemMap()->getAtAbsoluteIndex(it.getAbsoluteItemIndex());
    result.add(QorExtractable(static_cast<QorExtractableI*>(item.getPointer())));
  }
  return result;
}

QorExtractableI* QorKalElementTableElementI::asIntervalVar() const {
  checkType(Kind::IntervalVar);
  return static_cast<QorExtractableI*>(checkedObject(QorExtractableI::GetTypeInfo()));
}
QorMapI* QorKalElementTableElementI::asIntervalVarMap() const {
  checkType(Kind::IntervalVarMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}
QorExtractableI* QorKalElementTableElementI::asIntervalSequenceVar() const {
  checkType(Kind::SequenceVar);
  return static_cast<QorExtractableI*>(checkedObject(QorExtractableI::GetTypeInfo()));
}
QorMapI* QorKalElementTableElementI::asIntervalSequenceVarMap() const {
  checkType(Kind::SequenceVarMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}
QorExtractableI* QorKalElementTableElementI::asPiecewiseFunctionExpr() const {
  int kind = getElementType();
  if (kind == Kind::CumulFunction || kind == Kind::StateFunction) {
    QorKalSolutionActivation active(_solutionGetter);
    return _table.getPiecewiseFunctionExpr(_name, _value, _solutionGetter);
  }
  checkType(Kind::PiecewiseFunction);
  return static_cast<QorExtractableI*>(checkedObject(QorExtractableI::GetTypeInfo()));
}
QorMapI* QorKalElementTableElementI::asPiecewiseFunctionExprMap() const {
  int kind = getElementType();
  if (kind == Kind::CumulFunctionMap || kind == Kind::StateFunctionMap) {
    QorKalSolutionActivation active(_solutionGetter);
    return _table.getPiecewiseFunctionExprMap(_name, _value, _solutionGetter);
  }
  checkType(Kind::PiecewiseFunctionMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}
QorExtractableI* QorKalElementTableElementI::asCumulFunctionExpr() const {
  checkType(Kind::CumulFunction);
  return static_cast<QorExtractableI*>(checkedObject(QorExtractableI::GetTypeInfo()));
}
QorMapI* QorKalElementTableElementI::asCumulFunctionExprMap() const {
  checkType(Kind::CumulFunctionMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}
QorExtractableI* QorKalElementTableElementI::asStateFunctionExpr() const {
  checkType(Kind::StateFunction);
  return static_cast<QorExtractableI*>(checkedObject(QorExtractableI::GetTypeInfo()));
}
QorMapI* QorKalElementTableElementI::asStateFunctionExprMap() const {
  checkType(Kind::StateFunctionMap);
  return static_cast<QorMapI*>(checkedObject(QorMapI::GetTypeInfo()));
}

// Arrays of decision variables print their solution item by item through the
// data layer's access printer; that printer is installed with the default one.
QorKalElementTableElementI::SolutionArrayPrinter QorKalElementTableElementI::_solutionArrayPrinter = nullptr;

void QorKalElementTableElementI::SetSolutionArrayPrinter(SolutionArrayPrinter printer) {
  _solutionArrayPrinter = printer;
}

void QorKalElementTableElementI::printValue(QorKalDataSerializerI& serializer) const {
  int kind = getElementType();
  bool variable = isDecisionVariable() || isDecisionExpression();
  bool solutionKind = kind == Kind::Int || kind == Kind::Num || kind == Kind::IntMap || kind == Kind::NumMap;
  if (_solutionGetter && variable && solutionKind && QorKalSolutionHooks::EvalNumExpr &&
      QorKalSolutionHooks::isSolutionAvailable(_solutionGetter)) {
    // The value in the solution, printed as data of the matching kind.
    bool floats = QorKalSolutionHooks::isConvertAllIntVars(_solutionGetter);
    QorKalValue shown;
    if (kind == Kind::Int || kind == Kind::Num) {
      if (kind == Kind::Int && !floats) {
        shown = QorKalValue::Long(_table.getInt(_name, _value, _solutionGetter));
        shown.setType(&QorKalType::INT);
      } else {
        shown = QorKalValue::Double(_table.getNum(_name, _value, _solutionGetter));
        shown.setType(&QorKalType::FLOAT);
      }
    } else {
      bool asInts = kind == Kind::IntMap && !floats;
      QorMapI* solution = static_cast<QorMapI*>(_table.cachedSolution(_name));
      if (!solution || !asInts)
        solution = asInts ? _table.getIntMap(nullptr, _value, _solutionGetter)
                          : _table.getNumMap(nullptr, _value, _solutionGetter);
      shown = QorKalValue::Pointer(solution);
      shown.setType(asInts ? &QorKalType::INT_ARRAY : &QorKalType::FLOAT_ARRAY);
    }
    QorKalElementTableElementI data(getEnv(), _name, shown, _table, nullptr);
    data.QorKalElementI::printValue(serializer);
    return;
  }
  bool arrayKind = kind == Kind::IntervalVarMap || kind == Kind::SequenceVarMap || kind == Kind::CumulFunctionMap ||
                   kind == Kind::StateFunctionMap;
  if (_solutionGetter && _solutionArrayPrinter && arrayKind &&
      QorKalSolutionHooks::isSolutionAvailable(_solutionGetter) && !_table.hasDecisionVariableValue(_name)) {
    _solutionArrayPrinter(*this, serializer);
    return;
  }
  QorKalElementI::printValue(serializer);
}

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
