// Tuples in scripts: the tuple value with its fields as properties, the
// "QorTuple" class and the "QorTupleSet" class of tuple sets.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/elements/tuple_support.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/message.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "script/runtime/harray.h"
#include "src/data/serializer.h"
#include "src/script/script_support.h"
#include "src/script/scripting.h"
#include "src/script/tuple_filler.h"

namespace {

QorTupleI* tupleOfRecord(void* record) {
  QorKalScriptFactory::Inner* inner = innerOf(record);
  void* object = inner->object;
  if (!object) return nullptr;
  auto* rtti = static_cast<QorRttiEnvObjectI*>(object);
  if (!rtti->isType(QorTupleI::GetTypeInfo())) throw QorKalAssertFailed("private/exception", __LINE__);
  return static_cast<QorTupleI*>(rtti);
}

int columnType(const QorTupleSchemaI* schema, long c) {
  QorColumnDefinitionI* d = schema->getColumn(c);
  return d->isTuple() ? QorColTuple : (int)d->getType();
}

}  // namespace

// Tuples and tuple sets are written as the data serializer writes them.
void QorKalScriptPrintTuple(QorKalDataSerializerI& serializer, const QorTupleI* tuple) {
  serializer.printTuple(QorTuple(const_cast<QorTupleI*>(tuple)));
}

void QorKalScriptPrintTupleSet(QorKalDataSerializerI& serializer, QorTupleCollectionI* set) {
  serializer.printCollection(set);
}

int QorKalScriptMakeTupleValue(QorKalScriptFactory& factory, QorTupleI* tuple, const QorKalTupleType* type,
                               QijHValuePtr& out, const QorKalModelI* model, bool owned) {
  if (!tuple) {
    out = factory.getVM()->_null;
    return 0;
  }
  int s = factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorTuple, tuple, model, nullptr, out);
  if (s == 0 && owned) {
    if (auto* value = dynamic_cast<QorKalScriptHTuple*>(out.get()))
      static_cast<QorKalScriptTupleClass*>(value->getProxyClass())->setOwned(value->getInner());
  }
  // The generic tuple type names no component.
  if (dynamic_cast<const QorKalJokerTupleType*>(type)) type = nullptr;
  if (s == 0 && type) {
    if (auto* value = dynamic_cast<QorKalScriptHTuple*>(out.get())) value->setTupleType(type);
  }
  return s;
}

// ---- the tuple value ----

namespace {

// Walks the field names of a schema; only the keys when it has keys.
class TuplePropIterator : public QijHPropIterator {
public:
  TuplePropIterator(QijVirtualMachine* vm, const QorTupleSchemaI* schema) : QijHPropIterator(vm), _schema(schema) {}
  const char* getClassName() const override { return "QorKalScriptHTuplePropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_schema) return QIJ_STAT_NOT_FOUND;
    bool keysOnly = _schema->getKeyPropertyFlag() != 0;
    for (++_position; _position < _schema->getSize(); ++_position)
      if (!keysOnly || _schema->hasKeyProperty((long)_position)) break;
    if (_position >= _schema->getSize()) return QIJ_STAT_NOT_FOUND;
    const char* text = _schema->getColumn(_position)->getNameText();
    name = new QijHString(_vm, text ? text : "");
    return QIJ_STAT_OK;
  }

private:
  const QorTupleSchemaI* _schema;
  long _position = -1;
};

class NullPropIterator : public QijHPropIterator {
public:
  explicit NullPropIterator(QijVirtualMachine* vm) : QijHPropIterator(vm) {}
  QijStatus getNextProperty(QijHValuePtr&) override { return QIJ_STAT_NOT_FOUND; }
};

}  // namespace

QorKalScriptHTuple::QorKalScriptHTuple(QijVirtualMachine* vm, void* record, QorKalScriptTupleClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorTupleI* QorKalScriptHTuple::getTuple() const {
  QorKalScriptFactory::Inner* inner = getInner();
  if (!inner) throw QorKalAssertFailed("script/proxies", __LINE__);
  inner->factory->saveCurrentLineNo();
  return tupleOfRecord(inner);
}

const QorKalTupleType* QorKalScriptHTuple::getTupleType() const {
  if (!_tupleType) throw QorKalAssertFailed("src/script/values", __LINE__);
  return _tupleType;
}

bool QorKalScriptHTuple::isMutable() const { return refCount < 3; }

void QorKalScriptHTuple::clearPropertyCache() {
  if (_propertyCache) _propertyCache->clear();
}

void QorKalScriptHTuple::copyTupleOnReference() {
  QorTupleI* current = getTuple();
  if (!current) return;
  auto* copy = new (current->getEnv()) QorTupleI(current->getEnv(), current->getCollection(), current->getIndex());
  auto* cls = static_cast<QorKalScriptTupleClass*>(getProxyClass());
  cls->replaceTuple(getInner(), copy);
  cls->setOwned(getInner());
  clearPropertyCache();
}

void QorKalScriptHTuple::replaceTuple(QorTupleI* tuple) {
  QorTupleI* current = getTuple();
  if (tuple == current) return;
  if (!isMutable()) throw QorKalAssertFailed("src/script/values", __LINE__);
  if (current && tuple && current->getSchema() != tuple->getSchema())
    throw QorKalAssertFailed("src/script/values", __LINE__);
  auto* cls = static_cast<QorKalScriptTupleClass*>(getProxyClass());
  cls->replaceTuple(getInner(), tuple);
  cls->setOwned(getInner(), false);  // the caller's tuple
  clearPropertyCache();
}

void QorKalScriptHTuple::replaceOwnTuple(QorTupleI* tuple) {
  QorTupleI* current = getTuple();
  if (tuple == current) return;
  if (!isMutable()) throw QorKalAssertFailed("src/script/values", __LINE__);
  _tupleType = nullptr;
  auto* cls = static_cast<QorKalScriptTupleClass*>(getProxyClass());
  cls->replaceTuple(getInner(), tuple);
  cls->setOwned(getInner(), false);
  clearPropertyCache();
}

int QorKalScriptHTuple::updateTupleIndex(QorTupleBufferI* buffer, long oldIndex, long newIndex,
                                         const QijHSymbolPtr& symbol, const QijHValuePtr& value) {
  if (oldIndex == -1 || newIndex != -1) {
    getTuple()->setIndex(newIndex);
    return 0;
  }
  const char* setName = buffer && buffer->getCollection() ? buffer->getCollection()->getName() : nullptr;
  std::string property(symbol ? symbol->getName() : "");
  return returnError(QorKalMessages::SCRIPTING_ASSIGN_DUPLICATE_TUPLE, setName ? setName : "", property.c_str(),
                     value);
}

QijStatus QorKalScriptHTuple::getNamedProperty(const QijHSymbolPtr& symbol, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QijHCppProxy::getNamedProperty(symbol, result);
  if (!getPointer()) clearPropertyCache();
  if (s == QIJ_STAT_ERROR || s == QIJ_STAT_OK) return s;
  std::string name(symbol->getName(), symbol->getLength());
  if (findInCache(name.c_str(), result) && result) return QIJ_STAT_OK;
  QorTupleI* tuple = getTuple();
  if (!tuple) return QIJ_STAT_NOT_FOUND;
  const QorTupleSchemaI* schema = tuple->getSchema();
  QorSymbolI* columnName = _env->getSymbol(name.c_str());
  long c = columnName ? schema->getColumnIndex(columnName) : -1;
  if (c < 0) {
    const char* schemaName = schema->getNameText();
    return (QijStatus)returnError(QorKalMessages::SCRIPTING_NO_COMPONENT, schemaName ? schemaName : "",
                                  name.c_str());
  }
  QorKalScriptFactory* factory = getFactory();
  switch (columnType(schema, c)) {
    case QorColNum:
      _vm->getNumber(tuple->getNumValue(c), result);
      break;
    case QorColInt:
      _vm->getNumber((double)tuple->getIntValue(c), result);
      break;
    case QorColSymbol: {
      QorSymbolI* value = tuple->getSymbolValue(c);
      result = new QijHString(_vm, value ? value->getName() : "");
      break;
    }
    case QorColTuple: {
      const QorKalTupleType* componentType = nullptr;
      if (_tupleType && !dynamic_cast<const QorKalJokerTupleType*>(_tupleType)) {
        const QorKalType* t = _tupleType->getComponent(name.c_str());
        componentType = t ? t->asTuple() : nullptr;
      }
      if (int st = QorKalScriptMakeTupleValue(*factory, QorKalMakeFieldTuple(tuple, c), componentType, result,
                                              getInner()->model, true))
        return (QijStatus)st;
      break;
    }
    case QorColIntCollection:
    case QorColNumCollection:
    case QorColAnyCollection: {
      auto* set = static_cast<QorDiscreteDataCollectionI*>(tuple->getCollectionValue(c));
      if (!set) {
        result = _vm->_null;
        break;
      }
      if (int st = makeCollectionValue(*factory, set, result, getInner()->model)) return (QijStatus)st;
      if (_tupleType && !dynamic_cast<const QorKalJokerTupleType*>(_tupleType)) {
        if (auto* value = dynamic_cast<QorKalScriptHCollection*>(result.get()))
          value->setSetType(_tupleType->getComponent(name.c_str()));
      }
      break;
    }
    default:
      throw QorKalInternal("get tuple component", "src/script/values");
  }
  pushPropertyIntoCache(name.c_str(), result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHTuple::setNamedProperty(const QijHSymbolPtr& symbol, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QijHCppProxy::setNamedProperty(symbol, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  std::string name(symbol->getName(), symbol->getLength());
  QorTupleI* tuple = getTuple();
  if (!tuple || !tuple->getCollection()) return QIJ_STAT_NOT_FOUND;
  QorTupleCollectionI* collection = tuple->getCollection();
  const QorTupleSchemaI* schema = collection->getSchema();
  QorSymbolI* columnName = _env->getSymbol(name.c_str());
  long c = columnName ? schema->getColumnIndex(columnName) : -1;
  if (c < 0) {
    const char* schemaName = schema->getNameText();
    return (QijStatus)returnError(QorKalMessages::SCRIPTING_NO_COMPONENT, schemaName ? schemaName : "",
                                  name.c_str());
  }
  QijCppProxyDesc& desc = *getProxyClass();
  int type = columnType(schema, c);
  long intValue = 0;
  double numValue = 0;
  QorSymbolI* symbolValue = nullptr;
  switch (type) {
    case QorColNum:
      if (QijStatus st = desc.toCppDouble(value, numValue)) return st;
      break;
    case QorColInt: {
      int i = 0;
      if (QijStatus st = desc.toCppInt(value, i)) return st;
      intValue = i;
      break;
    }
    case QorColSymbol: {
      char* text = nullptr;
      if (QijStatus st = desc.toCppString(value, text)) return st;
      symbolValue = collection->getEnv()->makeSymbol(text ? text : "");
      break;
    }
    default:
      return desc.returnReadOnlyError(symbol);
  }
  long index = tuple->getIndex();
  // A free buffer keeps its own fields; nothing reaches a collection.
  if (tuple->isTupleBuffer() && index == -1) {
    auto* buffer = static_cast<QorTupleBufferI*>(tuple);
    if (type == QorColNum) buffer->setNumValue(c, numValue);
    if (type == QorColInt) buffer->setIntValue(c, intValue);
    if (type == QorColSymbol) buffer->setSymbolValue(c, symbolValue);
    updatePropertyInCache(name.c_str(), value);
    return QIJ_STAT_OK;
  }
  if (index == -1) return QIJ_STAT_OK;
  if (type == QorColNum && tuple->getNumValue(c) == numValue) return QIJ_STAT_OK;
  if (type == QorColInt && tuple->getIntValue(c) == intValue) return QIJ_STAT_OK;
  if (type == QorColSymbol && tuple->getSymbolValue(c) == symbolValue) return QIJ_STAT_OK;
  long absolute = collection->getAbsoluteIndexFromTupleIndex(index);
  bool throughCells = tuple->isTupleBuffer() || collection->isTupleSet() || collection->hasReference() ||
                      collection->getChangeNotifier() != nullptr;
  if (throughCells) {
    QorTupleCellArray cells(tuple->makeTupleCells());
    long cell = schema->hasNestedTuple() ? schema->getTotalColumnIndex(columnName) : c;
    if (type == QorColNum) cells.setNumValue(cell, numValue);
    if (type == QorColInt) cells.setIntValue(cell, intValue);
    if (type == QorColSymbol) cells.setSymbolValue(cell, symbolValue);
    if (tuple->isTupleBuffer()) {
      auto* buffer = static_cast<QorTupleBufferI*>(tuple);
      if (type == QorColNum) buffer->setNumValue(c, numValue);
      if (type == QorColInt) buffer->setIntValue(c, intValue);
      if (type == QorColSymbol) buffer->setSymbolValue(c, symbolValue);
    }
    try {
      if (collection->isTupleSet())
        static_cast<QorTupleSetI*>(collection)->setLine(absolute, cells, 1);
      else
        collection->setLine(absolute, cells);
    } catch (...) {
      cells.end();
      throw;
    }
    cells.end();
  } else {
    QorDataCollectionI* column = collection->getColumn(c);
    if (type == QorColInt)
      collection->setValue(column, absolute, intValue);
    else if (type == QorColNum)
      collection->setValue(column, absolute, numValue);
    else
      collection->setValue(column, absolute, static_cast<void*>(symbolValue));
  }
  updatePropertyInCache(name.c_str(), value);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHTuple::getPropIterator(QijHPropIteratorPtr& result) {
  if (!getPointer()) {
    result = new NullPropIterator(_vm);
    return QIJ_STAT_OK;
  }
  QorTupleI* tuple = getTuple();
  result = new TuplePropIterator(_vm, tuple && tuple->getCollection() ? tuple->getSchema() : nullptr);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHTuple::toStringDefault(QijHStringPtr& result) { return toString(result); }

QijStatus QorKalScriptHTuple::toString(QijHStringPtr& result) {
  if (!getPointer()) return QijHCppProxy::toStringDefault(result);
  QorTupleI* tuple = getTuple();
  if (!tuple || !tuple->getCollection()) return QijHCppProxy::toStringDefault(result);
  QorKalSettingsI* settings = getFactory() ? getFactory()->getSettings() : nullptr;
  std::string text;
  try {
    text = QorKalScriptSerializedText(_env, settings, 0,
                                      [tuple](QorKalDataSerializerI& s) { QorKalScriptPrintTuple(s, tuple); });
  } catch (const QorException& e) {
    std::ostringstream os;
    e.print(os);
    text = os.str();
  }
  result = new QijHString(_vm, text.c_str());
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHTuple::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  bool equal = false;
  if (other && other->getType() == QIJ_TYPE_NATIVE) {
    auto* o = dynamic_cast<QijHCppProxy*>(other.get());
    if (o && o->getPointer() == getPointer()) {
      equal = true;
    } else if (o && (o->getProxyClass()->isSubclassOf(getProxyClass()) ||
                     getProxyClass()->isSubclassOf(o->getProxyClass()))) {
      auto* t = dynamic_cast<QorKalScriptHTuple*>(o);
      QorTupleI* mine = getTuple();
      QorTupleI* theirs = t && t->getPointer() ? t->getTuple() : nullptr;
      equal = mine && theirs && mine->equal(theirs);
    }
  }
  result = _vm->getBoolean(equal);
  return QIJ_STAT_OK;
}

int QorKalScriptHTuple::makeValue(QorKalValue& out) {
  if (!getPointer()) return 2;
  const QorKalType* type = out.hasType() ? out.getType() : nullptr;
  if (type && !type->isTuple()) return 2;
  QorKalValue v = QorKalValue::Pointer(getTuple());
  if (type)
    v.setType(type);
  else if (_tupleType)
    v.setType(_tupleType);
  else
    v.setType(&QorKalType::TUPLE);
  if (out.hasLocation()) v.setLocation(out.getLocation());
  out = v;
  return 0;
}

int QorKalScriptHTuple::toMapItem(QorKalObject& out) {
  if (!getPointer()) return 2;
  out = QorKalObject(QorObjectBase::Tuple, getTuple());
  return 0;
}

// ---- "QorTuple" ----

const char* QorKalScriptTupleClass::getName() { return CLASS_QorTuple; }

const char** QorKalScriptTupleClass::getPropertyNames() {
  static const char* names[] = {nullptr};
  return names;
}

const char** QorKalScriptTupleClass::getMethodNames() {
  static const char* names[] = {"_getFields", METHOD_GET_FIELD_NAME, METHOD_GET_NB_FIELDS, nullptr};
  return names;
}

QijStatus QorKalScriptTupleClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                             const QijHValuePtr* argv, QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  QorTupleI* tuple = tupleOfRecord(object);
  const QorTupleSchemaI* schema = tuple && tuple->getCollection() ? tuple->getSchema() : nullptr;
  long n = schema ? schema->getSize() : 0;
  switch (index) {
    case 0: {
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      auto* array = new QijHArray(_vm, 0, 1.5);
      QijHValuePtr holder(array);
      for (long c = 0; c < n; ++c) {
        const char* text = schema->getColumn(c)->getNameText();
        array->setElement((unsigned)c, QijHValuePtr(new QijHString(_vm, text ? text : "")));
      }
      result = holder;
      return QIJ_STAT_OK;
    }
    case 1: {
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      int i = 0;
      if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
      if (i < 0 || i >= n) {
        char text[50];
        std::snprintf(text, sizeof text, "getFieldName out of bound access : %d", i);
        throw QorWrongUsage(text, 1);
      }
      const char* text = schema->getColumn(i)->getNameText();
      return fromCppString(text ? text : "", result);
    }
    case 2:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      _vm->getNumber((double)n, result);
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijHCppProxy* QorKalScriptTupleClass::makeCppProxyU(void* object) {
  QorKalScriptFactory::Inner* inner = innerOf(object);
  auto* value = new QorKalScriptHTuple(_vm, object, this);
  value->usePropertyCache(inner->factory->getEnv(), 3);
  return value;
}

void QorKalScriptTupleClass::replaceTuple(void* record, QorTupleI* tuple) {
  QorKalScriptFactory::Inner* inner = innerOf(record);
  inner->factory->saveCurrentLineNo();
  QorTupleI* old = inner->object ? tupleOfRecord(inner) : nullptr;
  inner->object = tuple;
  if (old && old != tuple && isOwned(record) && !old->getEnv()->isEnding()) delete old;
}

void QorKalScriptTupleClass::unlock(void* object) {
  QorKalScriptFactory::Inner* inner = innerOf(object);
  if (_ownedRecords.erase(object)) {
    QorTupleI* tuple = inner->object ? tupleOfRecord(inner) : nullptr;
    inner->object = nullptr;
    if (tuple && !tuple->getEnv()->isEnding()) delete tuple;
  }
  QorKalScriptSuperClass::unlock(object);
}

// ---- "QorTupleSet" ----

const char* QorKalScriptTupleSetClass::getName() { return CLASS_QorTupleSet; }

QijCppProxyClass* QorKalScriptTupleSetClass::getSuper() { return lookUpClass(CLASS_QorDiscreteDataCollection); }

const char** QorKalScriptTupleSetClass::getMethodNames() {
  static const char* names[] = {METHOD_FIND,   METHOD_ADD,      METHOD_CLEAR_ALL_CACHES, METHOD_GET,
                                METHOD_CONTAINS, METHOD_ADD_ALL, METHOD_ADD_ONLY,        METHOD_REMOVE,
                                METHOD_IMPORT, METHOD_GET_FIELD_NAME, METHOD_GET_NB_FIELDS, nullptr};
  return names;
}

int QorKalScriptTupleSetClass::returnTupleValue(QorTupleI* tuple, QorKalScriptFactory& factory,
                                                QijHValuePtr& result) {
  const QorKalTupleType* type = nullptr;
  return QorKalScriptMakeTupleValue(factory, tuple, type, result, nullptr, true);
}

int QorKalScriptTupleSetClass::fillTupleCells(QorKalScriptFactory& factory, QorTupleCellArray& cells,
                                              QorTupleCollectionI* collection, const QijHValuePtr* argv, int argc,
                                              bool keysAllowed) {
  TupleCellArrayFiller filler(factory, collection, argv, argc, keysAllowed ? 1 : 0);
  long columns = filler.getColumnCount();
  if (!keysAllowed) {
    if (argc > columns)
      return filler.returnError(QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS, (int)columns, argc);
    return filler.fillCells(cells);
  }
  // A first, silent reading as key components; then a full reading; the
  // key reading is repeated with its errors when both fail.
  filler.setReportErrors(0);
  int status = filler.fillCells(cells);
  if (status == 1) return 1;
  if (status != 0) {
    cells.resize(0);
    TupleCellArrayFiller full(factory, collection, argv, argc, 0);
    full.setReportErrors(0);
    status = full.fillCells(cells);
    if (status == 1) return 1;
    if (status != 0) {
      cells.resize(0);
      filler.setReportErrors(1);
      return filler.fillCells(cells);
    }
  }
  if (cells.getSize() > columns)
    return TupleCellArrayFiller(factory, collection, argv, argc, 0)
        .returnError(QorKalMessages::SCRIPTING_TUPLE_TOOMANY_COMPONENTS, (int)columns, (int)cells.getSize());
  return 0;
}

int QorKalScriptTupleSetClass::findOrGet(bool get, QijHValuePtr& result, QorKalScriptFactory& factory,
                                         QorTupleCellArray& cells, QorTupleSetI* set, const QijHValuePtr* argv,
                                         int argc) {
  long absolute = set->getIndex(cells);
  if (absolute >= 0) {
    auto* tuple = new (set->getEnv()) QorTupleI(set->getEnv(), set, set->getTupleIndexFromAbsoluteIndex(absolute));
    return returnTupleValue(tuple, factory, result);
  }
  if (!get) {
    result = _vm->_null;
    return 0;
  }
  const char* args[1] = {set->getName() ? set->getName() : ""};
  QijValueArray* values = argc > 0 ? new QijValueArray(argc) : nullptr;
  for (int i = 0; i < argc; ++i) (*values)[i] = argv[i];
  return QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_TUPLE_NOT_FOUND, args, 1,
                                          values);
}

int QorKalScriptTupleSetClass::add(QijHValuePtr& result, QorKalScriptFactory& factory, QorTupleCellArray& cells,
                                   QorTupleSetI* set, const QijHValuePtr* argv, int argc, bool returnFlag) {
  long absolute = -1;
  try {
    absolute = set->commit(cells, 1);
  } catch (const QorException& e) {
    std::ostringstream os;
    e.print(os);
    QorKalMessageImpl message(QorKalMessages::KAL_EXCEPTION, os.str().c_str());
    factory.getErrorHandler()->error(message, QorKalScripting::CurrentLocation(_vm, factory.getEnv()));
    const char* args[1] = {set->getName() ? set->getName() : ""};
    QijValueArray* values = argc > 0 ? new QijValueArray(argc) : nullptr;
    for (int i = 0; i < argc; ++i) (*values)[i] = argv[i];
    return QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_TUPLE_CANNOT_ADD, args,
                                            1, values);
  }
  if (!returnFlag) {
    result = _vm->_null;
    return 0;
  }
  auto* tuple = new (set->getEnv()) QorTupleI(set->getEnv(), set, set->getTupleIndexFromAbsoluteIndex(absolute));
  return returnTupleValue(tuple, factory, result);
}

QijStatus QorKalScriptTupleSetClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalScriptFactory::Inner* inner = innerOf(object);
  QorKalScriptFactory& factory = *inner->factory;
  factory.saveCurrentLineNo();
  auto* rtti = static_cast<QorRttiEnvObjectI*>(QorKalScriptFactory::GetInnerCppPtr(inner));
  if (!rtti) throw QorKalAssertFailed("script/proxies", __LINE__);
  if (!rtti->isType(QorTupleSetI::GetTypeInfo())) throw QorKalAssertFailed("private/exception", __LINE__);
  auto* set = static_cast<QorTupleSetI*>(rtti);
  if (index > 10) return QIJ_STAT_NOT_FOUND;
  QorTupleCellArray cells(set->getOrMakeEmptyCells());
  const int many = 2147483647;
  switch (index) {
    case 0:  // find
    case 3:  // get
    case 7:  // remove
    {
      if (checkArity(name, argc, 1, many)) return QIJ_STAT_ERROR;
      if (fillTupleCells(factory, cells, set, argv, argc, true)) return QIJ_STAT_ERROR;
      if (index == 7) {
        set->remove(cells);
        return QIJ_STAT_OK;
      }
      return (QijStatus)findOrGet(index == 3, result, factory, cells, set, argv, argc);
    }
    case 4: {  // contains
      if (checkArity(name, argc, 1, many)) return QIJ_STAT_ERROR;
      if (fillTupleCells(factory, cells, set, argv, argc, false)) return QIJ_STAT_ERROR;
      result = _vm->getBoolean(set->getIndex(cells) >= 0);
      return QIJ_STAT_OK;
    }
    case 1:  // add
    case 6:  // addOnly
    {
      if (checkArity(name, argc, 1, many)) return QIJ_STAT_ERROR;
      if (argc == 1 && argv[0]->getType() == QIJ_TYPE_NATIVE) {
        QorKalScriptHProxy* proxy =
            QorKalScriptFactory::dynamic_cast_proxy(lookUpClass(CLASS_QorDiscreteDataCollection), argv[0]);
        auto* other = proxy && proxy->getPointer() ? static_cast<QorRttiEnvObjectI*>(proxy->getObject()) : nullptr;
        if (other && other->isType(QorTupleSetI::GetTypeInfo())) {
          auto* otherSet = static_cast<QorTupleSetI*>(other);
          long n = otherSet->getSize();
          for (long i = 0; i < n; ++i) set->commit(otherSet->getOrMakeSharedTupleCells(i), n);
          result = _vm->_undefined;
          return QIJ_STAT_OK;
        }
      }
      if (fillTupleCells(factory, cells, set, argv, argc, false)) return QIJ_STAT_ERROR;
      QijHValuePtr scratch;
      return (QijStatus)add(index == 1 ? result : scratch, factory, cells, set, argv, argc, index == 1);
    }
    case 2:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      set->clearAllCaches();
      return QIJ_STAT_OK;
    case 5:
      throw QorKalNotYet("QorTupleSet.addAll()", "src/script/proxies", __LINE__);
    case 8: {  // importSet
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorKalScriptHProxy* proxy =
          QorKalScriptFactory::dynamic_cast_proxy(lookUpClass(CLASS_QorDiscreteDataCollection), argv[0]);
      auto* other = proxy && proxy->getPointer() ? static_cast<QorRttiEnvObjectI*>(proxy->getObject()) : nullptr;
      if (!other || !other->isType(QorTupleSetI::GetTypeInfo())) {
        void* ignored = nullptr;
        return toCppObject(argv[0], CLASS_QorTupleSet, ignored) ? QIJ_STAT_ERROR : QIJ_STAT_NOT_FOUND;
      }
      auto* otherSet = static_cast<QorTupleSetI*>(other);
      long n = otherSet->getSize();
      for (long i = 0; i < n; ++i) set->commit(otherSet->getOrMakeSharedTupleCells(i), n);
      return QIJ_STAT_OK;
    }
    case 9: {
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      int i = 0;
      if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
      const QorTupleSchemaI* schema = set->getSchema();
      if (i < 0 || i >= schema->getSize()) {
        char text[50];
        std::snprintf(text, sizeof text, "getFieldName out of bound access : %d", i);
        throw QorWrongUsage(text, 1);
      }
      const char* text = schema->getColumn(i)->getNameText();
      return fromCppString(text ? text : "", result);
    }
    case 10:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      _vm->getNumber((double)set->getSchema()->getSize(), result);
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}
