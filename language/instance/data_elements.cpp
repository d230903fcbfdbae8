#include "language/instance/data_elements.h"

#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/instance/model.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "src/data/data_handler.h"

namespace {

const char* Interned(QorEnvI* env, const char* text) { return QorKalMakeSymbol(env, text ? text : ""); }

}  // namespace

// ---------------------------------------------------------------- one element

QorKalDataElementI::QorKalDataElementI(QorEnvI* env, const char* name, const QorKalValue& value)
    : QorKalElementI(env), _name(Interned(env, name)), _elementType(0), _value(value) {
  if (!value.hasType()) throw QorKalAssertFailed(__FILE__, __LINE__);
  _elementType = QorKalElementTable::GetElementType(*value.getType());
  hold();
}

QorKalDataElementI::QorKalDataElementI(QorEnvI* env, const char* name, const QorKalElementI& element)
    : QorKalElementI(env), _name(name), _elementType(element.getElementType()) {
  _value = element.getInternalValue();
  if (_value.getTag() == QorKalValue::POINTER && !_value.getPointer() && !_value.hasType())
    throw QorKalInternal("unsupported data element", __FILE__, __LINE__);
  if (element.isDecisionVariable()) {
    const QorKalType* type = _value.hasType() ? _value.getType() : nullptr;
    const QorKalLocationI* location = _value.hasLocation() ? _value.getLocation() : nullptr;
    switch (_elementType) {
      case QorKalElementType::Int: _value = QorKalValue::Long(element.asInt()); break;
      case QorKalElementType::Num: _value = QorKalValue::Double(element.asNum()); break;
      case QorKalElementType::NumMap:
        _value = QorKalValue::Pointer(element.asNumMap());
        _fromSolution = true;
        break;
      case QorKalElementType::IntMap:
        _value = QorKalValue::Pointer(element.asIntMap());
        _fromSolution = true;
        break;
      default: break;
    }
    _value.setType(type);
    _value.setLocation(location);
  }
  hold();
}

QorKalDataElementI::~QorKalDataElementI() { release(); }

void QorKalDataElementI::hold() {
  if (_value.getTag() != QorKalValue::POINTER || !_value.getPointer()) return;
  QorKalRefCountManager::IncrementOrNew(*static_cast<QorRttiEnvObjectI*>(_value.getPointer()));
}

void QorKalDataElementI::release() {
  if (_value.getTag() != QorKalValue::POINTER || !_value.getPointer() || getEnv()->isEnding()) return;
  auto* object = static_cast<QorRttiEnvObjectI*>(_value.getPointer());
  if (_elementType == QorKalElementType::Tuple || _fromSolution)
    QorKalRefCountManager::DecrementWithoutEnd(*object);
  else
    QorKalRefCountManager::Decrement(*object);
}

void QorKalDataElementI::setValue(const QorKalValue& value) {
  QorKalValue old = _value;
  bool oldFromSolution = _fromSolution;
  _value = value;
  _fromSolution = false;
  hold();
  std::swap(old, _value);
  std::swap(oldFromSolution, _fromSolution);
  release();
  _value = old;
  _fromSolution = oldFromSolution;
}

const QorKalLocationI& QorKalDataElementI::getLocation() const {
  if (!_value.hasLocation()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_value.getLocation();
}

void* QorKalDataElementI::objectOf(int kind) const {
  if (_elementType != kind) refuse(kind);
  if (_value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _value.getPointer();
}

long QorKalDataElementI::asInt() const {
  if (_elementType != QorKalElementType::Int) refuse(QorKalElementType::Int);
  if (_value.getTag() != QorKalValue::LONG) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _value.getLong();
}

double QorKalDataElementI::asNum() const {
  if (_elementType != QorKalElementType::Num) refuse(QorKalElementType::Num);
  if (_value.getTag() == QorKalValue::LONG) return static_cast<double>(_value.getLong());
  if (_value.getTag() != QorKalValue::DOUBLE) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _value.getDouble();
}

const char* QorKalDataElementI::asString() const {
  if (_elementType != QorKalElementType::String) refuse(QorKalElementType::String);
  if (_value.getTag() != QorKalValue::STRING) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _value.getString();
}

QorTupleI* QorKalDataElementI::asTuple() const {
  return static_cast<QorTupleI*>(objectOf(QorKalElementType::Tuple));
}

template <class T>
static T* checked(void* p) {
  if (!p) return nullptr;
  T* t = dynamic_cast<T*>(static_cast<QorRttiEnvObjectI*>(p));
  if (!t) throw QorKalAssertFailed(__FILE__, __LINE__);
  return t;
}

QorMapI* QorKalDataElementI::asNumMap() const { return checked<QorMapI>(objectOf(QorKalElementType::NumMap)); }
QorMapI* QorKalDataElementI::asIntMap() const { return checked<QorMapI>(objectOf(QorKalElementType::IntMap)); }
QorMapI* QorKalDataElementI::asSymbolMap() const { return checked<QorMapI>(objectOf(QorKalElementType::StringMap)); }
QorAbstractMapI* QorKalDataElementI::asTupleMap() const {
  return checked<QorAbstractMapI>(objectOf(QorKalElementType::TupleMap));
}
QorMapI* QorKalDataElementI::asNumSetMap() const { return checked<QorMapI>(objectOf(QorKalElementType::NumSetMap)); }
QorMapI* QorKalDataElementI::asIntSetMap() const { return checked<QorMapI>(objectOf(QorKalElementType::IntSetMap)); }
QorMapI* QorKalDataElementI::asSymbolSetMap() const {
  return checked<QorMapI>(objectOf(QorKalElementType::StringSetMap));
}
QorMapI* QorKalDataElementI::asTupleSetMap() const {
  return checked<QorMapI>(objectOf(QorKalElementType::TupleSetMap));
}
QorNumSetI* QorKalDataElementI::asNumSet() const { return checked<QorNumSetI>(objectOf(QorKalElementType::NumSet)); }
QorIntSetI* QorKalDataElementI::asIntSet() const { return checked<QorIntSetI>(objectOf(QorKalElementType::IntSet)); }
QorAnySetI* QorKalDataElementI::asSymbolSet() const {
  return checked<QorAnySetI>(objectOf(QorKalElementType::StringSet));
}
QorTupleCollectionI* QorKalDataElementI::asTupleSet() const {
  // Tuple sets are not run-time typed in this layer.
  return static_cast<QorTupleCollectionI*>(objectOf(QorKalElementType::TupleSet));
}
QorDiscreteDataCollectionI* QorKalDataElementI::asDiscreteDataCollection() const {
  if (_value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  return checked<QorDiscreteDataCollectionI>(_value.getPointer());
}

// ---------------------------------------------------------------- the collection

QorKalDataElementsI::QorKalDataElementsI(QorEnvI* env) : QorKalDataSourceI(env) {
  _table = new (env) QorStringHashTable<QorKalDataElementI*>(env->getGeneralAllocator(), 31);
}

QorKalDataElementsI::QorKalDataElementsI(QorKalModelDefinitionI& definition, QorKalDataSourceI& source,
                                         long keepModel)
    : QorKalDataElementsI(source.getEnv()) {
  auto* model = new (getEnv()) QorKalNopModelI(getEnv(), &definition);
  try {
    model->addDataSource(&source);
    model->addToDataElements(*this);
  } catch (...) {
    delete model;
    throw;
  }
  if (keepModel)
    _model = model;
  else
    delete model;
}

QorKalDataElementsI::~QorKalDataElementsI() {
  if (!getEnv()->isEnding()) {
    for (const char* name : _names)
      if (auto* entry = _table->lookup(name)) delete entry->value;
  }
  delete _table;
  if (_model && !getEnv()->isEnding()) delete _model;
}

QorKalDataElementI* QorKalDataElementsI::makeElement(const char* name, long value) const {
  QorKalValue v = QorKalValue::Long(value);
  v.setType(&QorKalType::INT);
  return new (getEnv()) QorKalDataElementI(getEnv(), name, v);
}

QorKalDataElementI* QorKalDataElementsI::makeElement(const char* name, double value) const {
  QorKalValue v = QorKalValue::Double(value);
  v.setType(&QorKalType::FLOAT);
  return new (getEnv()) QorKalDataElementI(getEnv(), name, v);
}

QorKalDataElementI* QorKalDataElementsI::makeElement(const char* name, const char* value) const {
  QorKalValue v = QorKalValue::String(Interned(getEnv(), value));
  v.setType(&QorKalType::STRING);
  return new (getEnv()) QorKalDataElementI(getEnv(), name, v);
}

QorKalDataElementI* QorKalDataElementsI::makeElement(const char* name, QorTupleI* value) const {
  QorKalValue v = QorKalValue::Pointer(value);
  v.setType(&QorKalType::TUPLE);
  return new (getEnv()) QorKalDataElementI(getEnv(), name, v);
}

QorKalDataElementI* QorKalDataElementsI::makeElement(const char* name, const QorKalValue* value) const {
  if (!value) throw QorKalAssertFailed(__FILE__, __LINE__);
  return new (getEnv()) QorKalDataElementI(getEnv(), name, *value);
}

void QorKalDataElementsI::addElement(const QorKalElementI& element) {
  addElement_internal(new (getEnv()) QorKalDataElementI(getEnv(), element.getName(), element));
}

void QorKalDataElementsI::addElementAs(const char* name, const QorKalElementI& element) {
  addElement_internal(new (getEnv()) QorKalDataElementI(getEnv(), Interned(getEnv(), name), element));
}

void QorKalDataElementsI::addElement_internal(QorKalDataElementI* element) {
  if (!element) throw QorKalAssertFailed(__FILE__, __LINE__);
  const char* name = element->getName();
  if (auto* entry = _table->lookup(name)) {
    // The replaced element stays allocated; the name keeps its place.
    entry->value = element;
    return;
  }
  _names.push_back(name);
  _table->addWithoutCheck(name, element);
}

void QorKalDataElementsI::setElement(const QorKalElementI& element) {
  const char* name = element.getName();
  QorKalDataElementI* stored = getElementOrNull(name);
  if (!stored) throw QorKalExceptionImpl(QorKalMessages::DATA_ELEMENTS_UNKNOWN, name ? name : "");
  stored->setValue(element.getInternalValue());
}

QorKalDataElementI* QorKalDataElementsI::getElementOrNull(const char* name) const {
  if (!name) return nullptr;
  auto* entry = _table->lookup(name);
  return entry ? entry->value : nullptr;
}

QorKalDataElementI* QorKalDataElementsI::getElement(const char* name) const {
  QorKalDataElementI* element = getElementOrNull(name);
  if (!element) throw QorKalExceptionImpl(QorKalMessages::DATA_ELEMENTS_UNKNOWN, name ? name : "");
  return element;
}

QorKalElementIteratorI* QorKalDataElementsI::makeElementIterator() const {
  return new (getEnv()) QorKalDataElementsIterator(this);
}

void QorKalDataElementsI::read() const {
  for (const char* name : _names) {
    QorKalDataElementI* element = getElementOrNull(name);
    if (!element) throw QorKalAssertFailed(__FILE__, __LINE__);
    getDataHandler().setElement(*element);
  }
}

// ---------------------------------------------------------------- iterator

QorKalDataElementsIterator::QorKalDataElementsIterator(const QorKalDataElementsI* elements)
    : QorKalElementIteratorI(elements->getEnv()), _elements(elements) {}

bool QorKalDataElementsIterator::ok() const { return _position >= 0 && _position < _elements->getSize(); }

QorKalElementIteratorI& QorKalDataElementsIterator::operator++() {
  if (ok()) ++_position;
  return *this;
}

QorKalElementI* QorKalDataElementsIterator::operator*() {
  return _elements->getElement(_elements->getNameAt(_position));
}

// ---------------------------------------------------------------- from an instance

void QorKalModelI::addToDataElements(QorKalDataElementsI& elements) {
  load(0);
  QorKalElementTableIterator* it = makeElementIterator(1);
  if (!it) return;
  try {
    for (; it->ok(); ++*it) {
      auto* element = static_cast<QorKalElementI*>(**it);
      if (element && element->isExternalData()) elements.addElement(*element);
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
}

QorKalDataElementsI* QorKalModelI::makeDataElements() {
  auto* elements = new (getEnv()) QorKalDataElementsI(getEnv());
  try {
    addToDataElements(*elements);
  } catch (...) {
    delete elements;
    throw;
  }
  return elements;
}
