// Host values of model objects: the base with its property cache, inert
// values, the model value, arrays, sets and ranges, decision variables,
// constraints and the MIP solver object.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>
#include <cstring>
#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/map_helper.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/message.h"
#include "language/run/settings.h"
#include "language/messages/settings_table.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "language/types/type.h"
#include "mip/solver/solver.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "script/runtime/exception.h"
#include "script/runtime/message.h"
#include "src/data/serializer.h"
#include "src/script/script_support.h"
#include "language/instance/data_elements.h"
#include "src/script/scripting.h"

// ---- messages and errors ----

void QorKalDefinePassThroughMessage(QijVirtualMachine* vm) {
  QijMessageDescDb* db = vm->getMessageDb();
  if (!db->findMessageDesc(QOR_KAL_QIJ_MESSAGE_ID)) db->defineMessage(QOR_KAL_QIJ_MESSAGE_ID, "_DUMMY_", "%0");
}

QijMessage* QorKalNewQijMessage(QijVirtualMachine* vm, const QorKalMessages::Key& key, const char** args,
                                int argCount) {
  QorKalDefinePassThroughMessage(vm);
  QorKalMessageImpl message(key);
  for (int i = 0; i < argCount; ++i) message.addParameter(args[i] ? args[i] : "");
  return new QijMessage(vm->getMessageDb(), QOR_KAL_QIJ_MESSAGE_ID, message.getLocalized());
}

int QorKalScriptReturnError(QijVirtualMachine* vm, const QorKalMessages::Key& key, const char* text,
                            const char* text2) {
  const char* args[2] = {text ? text : "", text2 ? text2 : ""};
  int n = text2 ? 2 : (text ? 1 : 0);
  return QorKalScriptFactory::ReturnError(vm, QijHSymbolPtr(), key, args, n, nullptr);
}

int QorKalScriptNotAvailable(QijVirtualMachine* vm, const QijHSymbolPtr& name) {
  std::string text = std::string(name ? name->getName() : "?") + " is not available in this version";
  return vm->returnError(name, RT_OTHER, text.c_str());
}

QorKalElementTable* QorKalScriptElementTableOf(const QorKalModelI& model) {
  if (!model.isLoaded() && !model.isGenerated()) {
    // The table exists from the start of the load on; a model that failed to
    // load keeps it too, so ask it directly and treat its absence as "none".
    try {
      return model.getElementTable();
    } catch (const QorKalAssertFailed&) {
      return nullptr;
    }
  }
  return model.getElementTable();
}

// ---- script values of language values ----

namespace {

const char* stringOf(const QijHValuePtr& value, std::string& keep) {
  QijHStringPtr s;
  if (value->toStringNoError(s) != 0 || !s) return nullptr;
  keep = s->getStringU();
  return keep.c_str();
}

QorKalModelI* modelOfRecord(void* record) {
  auto* inner = static_cast<QorKalScriptFactory::Inner*>(record);
  if (!inner) return nullptr;
  if (inner->model) return const_cast<QorKalModelI*>(inner->model);
  return const_cast<QorKalModelI*>(inner->factory->getKalModel());
}


// Yields the items of a discrete collection as script values. Over a tuple
// set, the loop's own tuple value moves from row to row while no script
// variable keeps it; a kept one gets a tuple of its own first.
class CollectionPropIterator : public QijHPropIterator {
public:
  CollectionPropIterator(QijVirtualMachine* vm, QorKalScriptFactory* factory, QorDiscreteDataCollectionI* c,
                         const QorKalType* type)
      : QijHPropIterator(vm), _factory(factory), _collection(c) {
    const QorKalType* item = type && type->isCollection() ? type->asCollection()->getItemType() : nullptr;
    if (item && item->isTuple()) _tupleType = item->asTuple();
  }
  const char* getClassName() const override { return "QorKalScriptHCollectionPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_collection) return QIJ_STAT_NOT_FOUND;
    // The walk covers the items there were when it began: a loop that adds
    // to its own set still ends.
    if (_size < 0) _size = _collection->getSize();
    if (_position >= _size || _position >= _collection->getSize()) return QIJ_STAT_NOT_FOUND;
    long position = _position++;
    // Tuples of the collection made here go with their script values.
    if (_collection->isTupleCollection()) {
      auto* set = static_cast<QorTupleCollectionI*>(static_cast<QorDataCollectionI*>(_collection));
      // A tuple's index is its position in the set's order.
      const long index = position;
      auto* previous = dynamic_cast<QorKalScriptHTuple*>(name.get());
      if (previous && _current && previous->getPointer() && previous->getTuple() == _current) {
        if (previous->isMutable()) {
          _current->setIndex(index);
          previous->clearPropertyCache();
          return QIJ_STAT_OK;
        }
        previous->copyTupleOnReference();
      }
      _current = new (set->getEnv()) QorTupleI(set->getEnv(), set, index);
      return (QijStatus)QorKalScriptMakeTupleValue(*_factory, _current, _tupleType, name, nullptr, true);
    }
    QorKalObject item(_collection->getMapItem(position));
    return (QijStatus)makeItemValue(*_factory, item, name, nullptr);
  }

private:
  QorKalScriptFactory* _factory;
  QorDiscreteDataCollectionI* _collection;
  const QorKalTupleType* _tupleType = nullptr;
  QorTupleI* _current = nullptr;
  long _position = 0;
  long _size = -1;
};

// Yields the names of the model's elements that the value makes available.
class ElementPropIterator : public QijHPropIterator {
public:
  ElementPropIterator(QijVirtualMachine* vm, std::vector<std::string> names)
      : QijHPropIterator(vm), _names(std::move(names)) {}
  const char* getClassName() const override { return "QorKalScriptHElementPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (_position >= _names.size()) return QIJ_STAT_NOT_FOUND;
    name = new QijHString(_vm, _names[_position++].c_str());
    return QIJ_STAT_OK;
  }

private:
  std::vector<std::string> _names;
  size_t _position = 0;
};

class EmptyPropIterator : public QijHPropIterator {
public:
  explicit EmptyPropIterator(QijVirtualMachine* vm) : QijHPropIterator(vm) {}
  QijStatus getNextProperty(QijHValuePtr&) override { return QIJ_STAT_NOT_FOUND; }
};

}  // namespace

int makeCollectionValue(QorKalScriptFactory& factory, QorDiscreteDataCollectionI* collection, QijHValuePtr& out,
                        const QorKalModelI* model) {
  const char* cls = (collection->isIntRange() || collection->isNumRange()) ? QorKalScriptSuperClass::CLASS_QorIntRange
                    : collection->isTupleSet() ? QorKalScriptSuperClass::CLASS_QorTupleSet
                                               : QorKalScriptSuperClass::CLASS_QorDiscreteDataCollection;
  return factory.makeClassValue(cls, collection, model, nullptr, out);
}

int makeExtractableValue(QorKalScriptFactory& factory, QorExtractableI* object, QijHValuePtr& out,
                         const QorKalModelI* model) {
  if (object->isType(QorConstraintI::GetTypeInfo()))
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorConstraint, object, model, nullptr, out);
  if (object->isType(QorObjectiveI::GetTypeInfo()))
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorObjective, object, model, nullptr, out);
  if (object->isType(QorNumVarI::GetTypeInfo()))
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorNumVar, object, model, nullptr, out);
  if (object->isType(QorNumExprI::GetTypeInfo()))
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorNumExpr, object, model, nullptr, out);
  out = factory.getVM()->_undefined;
  return 0;
}

int makeLanguageValue(QorKalScriptFactory& factory, const QorKalValue& value, QijHValuePtr& out,
                      const QorRttiEnvObjectI* owner, const QorKalModelI* model) {
  QijVirtualMachine* vm = factory.getVM();
  switch (value.getTag()) {
    case QorKalValue::LONG:
      vm->getNumber((double)value.getLong(), out);
      return 0;
    case QorKalValue::DOUBLE:
      vm->getNumber(value.getDouble(), out);
      return 0;
    case QorKalValue::STRING:
      out = new QijHString(vm, value.getString() ? value.getString() : "");
      return 0;
    default:
      break;
  }
  void* pointer = value.getPointer();
  const QorKalType* type = value.hasType() ? value.getType() : nullptr;
  if (!pointer || !type) {
    out = vm->_undefined;
    return 0;
  }
  // The values stay alive through their element; only an owner the caller names is counted.
  if (type->isArray()) {
    auto* array = static_cast<QorRttiEnvObjectI*>(pointer);
    if (array->isType(QorAbstractMapI::GetTypeInfo()) && !array->isType(QorMapI::GetTypeInfo())) {
      // Arrays of tuples are read and written through an access over the whole array.
      QorEnvI* env = array->getEnv();
      auto* access = new (env) QorKalMapHelper::AbsoluteAccessI(env, static_cast<QorAbstractMapI*>(array));
      return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorMap, access, model, access, out);
    }
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorMap, pointer, model, owner, out);
  }
  if (type->isSet() || type->isRange()) {
    int status = makeCollectionValue(factory, static_cast<QorDiscreteDataCollectionI*>(pointer), out, model);
    if (status == 0)
      if (auto* collection = dynamic_cast<QorKalScriptHCollection*>(out.get())) collection->setSetType(type);
    return status;
  }
  if (type->isDecisionVariable() || type->isConstraint() || type->isDecisionExpression())
    return makeExtractableValue(factory, static_cast<QorExtractableI*>(pointer), out, model);
  if (type->isTuple())
    return QorKalScriptMakeTupleValue(factory, static_cast<QorTupleI*>(static_cast<QorRttiEnvObjectI*>(pointer)),
                                      type->asTuple(), out, model);
  throw QorKalInternal("unsupported element type in scripts", "src/script/proxies");
}

// ---- host value base ----

QorKalScriptHProxy::QorKalScriptHProxy(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QijHCppProxy(vm, record, cls) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  _env = static_cast<QorKalScriptFactory::Inner*>(record)->factory->getEnv();
}

QorKalScriptHProxy::~QorKalScriptHProxy() {
  if (_propertyCache) QorKalScriptFactory::CleanPropertyCache(_propertyCache);
  _propertyCache = nullptr;
}

QorKalPropertyCache* QorKalScriptHProxy::createPropertyCache(QorEnvI* env, int capacity, QijHValue* owner) {
  return QorKalScriptFactory::NewPropertyCache(env, capacity, owner);
}

int QorKalScriptHProxy::makeValue(QorKalValue&) { return 2; }
int QorKalScriptHProxy::toMapItem(QorKalObject&) { return 2; }
int QorKalScriptHProxy::isAssignableTo(const QorKalValue&, const char*) { return 0; }

QorKalPropertyCache* QorKalScriptHProxy::usePropertyCache(QorEnvI* env, int capacity) {
  _propertyCache = createPropertyCache(env, capacity, this);
  return _propertyCache;
}

unsigned long QorKalScriptHProxy::cacheKey(const char* name) const {
  return (unsigned long)(uintptr_t)_env->makeSymbol(name);
}

void QorKalScriptHProxy::pushPropertyIntoCache(const char* name, const QijHValuePtr& value) {
  if (!_propertyCache) return;
  _propertyCache->push(cacheKey(name), value);
}

void QorKalScriptHProxy::updatePropertyInCache(const char* name, const QijHValuePtr& value) {
  if (!_propertyCache || _propertyCache->getCount() == 0) return;
  _propertyCache->update(cacheKey(name), value);
}

bool QorKalScriptHProxy::findInCache(const char* name, QijHValuePtr& out) {
  if (!_propertyCache || _propertyCache->getCount() == 0) return false;
  QijHValuePtr* slot = _propertyCache->find(cacheKey(name));
  if (!slot) return false;
  out = *slot;
  return true;
}

QorKalScriptFactory::Inner* QorKalScriptHProxy::getInner() const {
  return static_cast<QorKalScriptFactory::Inner*>(getPointer());
}

QorKalScriptFactory* QorKalScriptHProxy::getFactory() const {
  QorKalScriptFactory::Inner* inner = getInner();
  return inner ? inner->factory : nullptr;
}

void* QorKalScriptHProxy::getObject() const {
  QorKalScriptFactory::Inner* inner = getInner();
  return inner ? QorKalScriptFactory::GetInnerCppPtr(inner) : nullptr;
}

QijStatus QorKalScriptHProxy::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = QijHCppProxy::getNamedProperty(name, result);
  if (!getPointer() && _propertyCache) _propertyCache->clear();
  return s;
}

int QorKalScriptHProxy::equals(const QijHValuePtr& other) {
  if (QijHCppProxy::equals(other)) return 1;
  if (!other || other->getType() != QIJ_TYPE_NATIVE) return 0;
  auto* o = dynamic_cast<QorKalScriptHProxy*>(other.get());
  if (!o || !o->getProxyClass()->isSubclassOf(getProxyClass())) return 0;
  if (!getPointer() || !o->getPointer()) return 0;
  return getObject() == o->getObject();
}

int QorKalScriptHProxy::returnError(const QijHSymbolPtr& symbol, const QorKalMessages::Key& key, const char** args,
                                    int argCount, QijValueArray* values) {
  return QorKalScriptFactory::ReturnError(_vm, symbol, key, args, argCount, values);
}

int QorKalScriptHProxy::returnError(const QorKalMessages::Key& key, const char* text) {
  const char* args[1] = {text ? text : ""};
  return returnError(QijHSymbolPtr(), key, args, 1, nullptr);
}

int QorKalScriptHProxy::returnError(const QorKalMessages::Key& key, const char* text1, const char* text2) {
  const char* args[2] = {text1 ? text1 : "", text2 ? text2 : ""};
  return returnError(QijHSymbolPtr(), key, args, 2, nullptr);
}

int QorKalScriptHProxy::returnError(const QorKalMessages::Key& key, const char* text, const QijHValuePtr& value) {
  const char* args[1] = {text ? text : ""};
  return returnError(QijHSymbolPtr(), key, args, 1, new QijValueArray(value));
}

int QorKalScriptHProxy::returnError(const QorKalMessages::Key& key, const char* text1, const char* text2,
                                    const QijHValuePtr& value) {
  const char* args[2] = {text1 ? text1 : "", text2 ? text2 : ""};
  return returnError(QijHSymbolPtr(), key, args, 2, new QijValueArray(value));
}

int QorKalScriptHProxy::returnError(const QorKalMessages::Key& key, const QijHValuePtr& value) {
  return returnError(QijHSymbolPtr(), key, nullptr, 0, new QijValueArray(value));
}

// ---- inert values ----

QijStatus QorKalScriptHNopValue::getPropIterator(QijHPropIteratorPtr& result) {
  result = new EmptyPropIterator(_vm);
  return QIJ_STAT_OK;
}

void QorKalScriptHNopValue::getTypeOf(QijHStringPtr& result) { result = new QijHString(_vm, _typeName); }

QijStatus QorKalScriptHNopValue::toStringDefault(QijHStringPtr& result) {
  result = new QijHString(_vm, _printedForm);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHProxy::getClassProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (!getPointer()) {
    _propertyCache = nullptr;
    return returnDeletedObjectError();
  }
  return QorKalScriptHProxy::getNamedProperty(name, result);
}

QijStatus QorKalScriptHProxy::setClassProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!getPointer()) {
    _propertyCache = nullptr;
    return returnDeletedObjectError();
  }
  return QorKalScriptHProxy::setNamedProperty(name, value);
}

QijStatus QorKalScriptHProxy::answerElement(int status, const std::string& name, const QijHValuePtr& result) {
  if (status == 1) return QIJ_STAT_ERROR;
  pushPropertyIntoCache(name.c_str(), result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHProxy::answerNoElement(const QijHSymbolPtr& symbol, const std::string& name,
                                              const QorKalMessages::Key& key) {
  int where = QorKalScripting::EnvLookupProperty(_vm, symbol, self());
  if ((where & 4) || (where & 3) == 3) return QIJ_STAT_NOT_FOUND;
  return (QijStatus)returnError(key, name.c_str());
}

// ---- model values ----

QorKalScriptHModel::QorKalScriptHModel(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls, long isMain)
    : QorKalScriptHProxy(vm, record, cls), _isMain(isMain) {
  if (!isMain) {
    QorKalModelI* model = getKalModel();
    QorKalElementTable* table = QorKalScriptElementTableOf(*model);
    if (table) {
      QorKalElementTable::NameSet names;
      table->getElementNames(names, false);
      for (const char* n : names) _elementNames.insert(_env->makeSymbol(n)->getName());
    }
  }
}

QorKalScriptHModel::~QorKalScriptHModel() {
  // The cache is the model's, shared with the other values of the model.
  _propertyCache = nullptr;
}

QorKalModelI* QorKalScriptHModel::getKalModel() const {
  QorKalScriptFactory::Inner* inner = getInner();
  if (!inner || !inner->object) throw QorKalAssertFailed("src/script/values", __LINE__);
  return static_cast<QorKalModelI*>(QorKalScriptFactory::GetInnerCppPtr(inner));
}

QorKalPropertyCache* QorKalScriptHModel::createPropertyCache(QorEnvI* env, int capacity, QijHValue* owner) {
  return getFactory()->getKalModelPropertyCache(env, capacity, *getKalModel(), owner);
}

bool QorKalScriptHModel::isAvailable(const char* name) const {
  if (_isMain) return true;
  QorSymbolI* symbol = _env->getSymbol(name);
  return symbol && _elementNames.count(symbol->getName()) != 0;
}

bool QorKalScriptHModel::isExpectedPointerInCache(const char* name, const QijHValuePtr& cached) {
  if (!cached || cached->getType() != QIJ_TYPE_NATIVE) return true;
  auto* proxy = dynamic_cast<QorKalScriptHProxy*>(cached.get());
  if (!proxy) return true;
  if (!proxy->getPointer()) return false;
  QorKalElementTable* table = QorKalScriptElementTableOf(*getKalModel());
  QorKalValue* value = table ? table->getValueOrNull(name) : nullptr;
  if (!value || value->getTag() != QorKalValue::POINTER) return false;
  return value->getPointer() == proxy->getObject();
}

QijStatus QorKalScriptHModel::getNamedProperty(const QijHSymbolPtr& symbol, QijHValuePtr& result) {
  QijStatus s = getClassProperty(symbol, result);
  if (s == QIJ_STAT_ERROR) return s;
  if (s == QIJ_STAT_OK) {
    if (std::strcmp(symbol->getName(), QorKalScriptSuperClass::METHOD_POST_PROCESS) == 0 && _propertyCache)
      _propertyCache->clear();
    return s;
  }
  std::string name(symbol->getName(), symbol->getLength());
  QorKalModelI* model = getKalModel();
  if (_isMain || isAvailable(name.c_str())) {
    QijHValuePtr cached;
    if (findInCache(name.c_str(), cached) && isExpectedPointerInCache(name.c_str(), cached)) {
      result = cached;
      return QIJ_STAT_OK;
    }
    int status = getFactory()->getElementValue(*model, name.c_str(), _isMain, result);
    if (status == 0 || status == 1) return answerElement(status, name, result);
  }
  return answerNoElement(symbol, name, QorKalMessages::SCRIPTING_NO_ELEMENT);
}

QijStatus QorKalScriptHModel::setNamedProperty(const QijHSymbolPtr& symbol, const QijHValuePtr& value) {
  QijStatus s = setClassProperty(symbol, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  std::string name(symbol->getName(), symbol->getLength());
  QorKalModelI* model = getKalModel();
  QorKalScriptFactory* factory = getFactory();
  QorKalElementTable* table = QorKalScriptElementTableOf(*model);
  if (_isMain && table && table->hasElement(name.c_str())) {
    if (!table->isPostProcessing(name.c_str()))
      return (QijStatus)returnError(QorKalMessages::SCRIPTING_MAIN_ASSIGN_ELEMENT, name.c_str());
    if (table->isInitialized(name.c_str())) {
      const QorKalType* type = table->getInitializedTypeOrNull(name.c_str());
      if (!type || type->isDecisionVariable() || !(type->isInt() || type->isFloat() || type->isString()))
        return (QijStatus)returnError(QorKalMessages::SCRIPTING_MAIN_ASSIGN_ELEMENT, name.c_str());
      if (factory->setElementValue(*model, name.c_str(), value) == 1) return QIJ_STAT_ERROR;
    } else if (factory->initElementValue(*model, name.c_str(), value) == 1) {
      return QIJ_STAT_ERROR;
    }
    updatePropertyInCache(name.c_str(), value);
    return QIJ_STAT_OK;
  }
  if (!_isMain && isAvailable(name.c_str())) {
    if (factory->setElementValue(*model, name.c_str(), value) == 1) return QIJ_STAT_ERROR;
    updatePropertyInCache(name.c_str(), value);
    return QIJ_STAT_OK;
  }
  int where = QorKalScripting::EnvLookupProperty(_vm, symbol, self());
  if (where & 6) return QIJ_STAT_NOT_FOUND;
  return (QijStatus)returnError(QorKalMessages::SCRIPTING_NO_ELEMENT, name.c_str());
}

// ---- data-elements values ----

QorKalScriptHDataElements::QorKalScriptHDataElements(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorKalDataElementsI* QorKalScriptHDataElements::getDataElements() const {
  QorKalScriptFactory::Inner* inner = getInner();
  if (!inner || !inner->object) throw QorKalAssertFailed("src/script/values", __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(QorKalScriptFactory::GetInnerCppPtr(inner));
  if (!object->isType(QorKalDataElementsI::GetTypeInfo())) throw QorKalAssertFailed("src/script/values", __LINE__);
  return static_cast<QorKalDataElementsI*>(object);
}

QijStatus QorKalScriptHDataElements::getNamedProperty(const QijHSymbolPtr& symbol, QijHValuePtr& result) {
  QijStatus s = getClassProperty(symbol, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  std::string name(symbol->getName(), symbol->getLength());
  if (findInCache(name.c_str(), result)) return QIJ_STAT_OK;
  if (QorKalDataElementI* element = getDataElements()->getElementOrNull(name.c_str())) {
    int status = getFactory()->makeValue(*getFactory()->getKorvelFactory(), element->getInternalValue(), result,
                                         nullptr);
    if (status == 0 || status == 1) return answerElement(status, name, result);
  }
  return answerNoElement(symbol, name, QorKalMessages::SCRIPTING_NO_DATA_ELEMENT);
}

namespace {

// Script values an existing element of each kind refuses.
bool refusedAssignment(QijVirtualMachine* vm, const QorKalValue& current, const QijHValuePtr& value) {
  int kind = value->getType();
  int tag = current.getTag();
  // A float element given as a whole number is still a float element.
  if (tag == QorKalValue::LONG && current.hasType() && current.getType()->isFloat()) tag = QorKalValue::DOUBLE;
  switch (tag) {
    case QorKalValue::LONG: {
      if (kind == QIJ_TYPE_STRING) return true;
      int i = 0;
      if (value->toInt32(i) != QIJ_STAT_OK) {
        vm->cleanUpException();
        return true;
      }
      return false;
    }
    case QorKalValue::DOUBLE:
      return kind == QIJ_TYPE_STRING;
    case QorKalValue::STRING:
      return kind != QIJ_TYPE_STRING;
    case QorKalValue::POINTER:
      return kind == QIJ_TYPE_BOOLEAN || kind == QIJ_TYPE_NUMBER || kind == QIJ_TYPE_STRING;
    default:
      return false;
  }
}

}  // namespace

QijStatus QorKalScriptHDataElements::setNamedProperty(const QijHSymbolPtr& symbol, const QijHValuePtr& value) {
  QijStatus s = setClassProperty(symbol, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  std::string name(symbol->getName(), symbol->getLength());
  QorKalDataElementsI* elements = getDataElements();
  QorKalScriptFactory* factory = getFactory();
  QorKalDataElementI* element = elements->getElementOrNull(name.c_str());
  if (!element) {
    QorKalValue working = QorKalValue::Pointer(nullptr);
    QorKalDataElementI* made = nullptr;
    if (factory->makeValue(*factory->getKorvelFactory(), value, working, nullptr) == 0) {
      const char* interned = _env->makeSymbol(name.c_str())->getName();
      if (working.getTag() == QorKalValue::LONG)
        // Integers stay integers, so that an integer element of the model reads them.
        made = elements->makeElement(interned, working.getLong());
      else if (working.getTag() == QorKalValue::DOUBLE)
        made = elements->makeElement(interned, working.getDouble());
      else if (working.getTag() == QorKalValue::STRING)
        made = elements->makeElement(interned, working.getString());
      else if (working.hasType() && working.getTag() == QorKalValue::POINTER && working.getPointer())
        made = elements->makeElement(interned, &working);
    } else {
      _vm->cleanUpException();
    }
    if (made) {
      elements->addElement(*made);
      delete made;
      return QIJ_STAT_OK;
    }
    int where = QorKalScripting::EnvLookupProperty(_vm, symbol, self());
    if (where & 6) return QIJ_STAT_NOT_FOUND;
    return (QijStatus)returnError(QorKalMessages::SCRIPTING_NO_DATA_ELEMENT, name.c_str());
  }
  const QorKalValue& current = element->getInternalValue();
  if (refusedAssignment(_vm, current, value)) throw QorWrongUsage("Bad Javascript assignment");
  QorKalValue working = current;
  if (factory->makeValue(*factory->getKorvelFactory(), value, working, name.c_str()) == 1) return QIJ_STAT_ERROR;
  element->setValue(working);
  updatePropertyInCache(name.c_str(), value);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHDataElements::getPropIterator(QijHPropIteratorPtr& result) {
  std::vector<std::string> names;
  if (getPointer()) {
    QorKalDataElementsI* elements = getDataElements();
    for (long i = 0; i < elements->getSize(); ++i) {
      QorKalDataElementI* element = elements->getElementOrNull(elements->getNameAt(i));
      if (element && !element->isDecisionVariable()) names.emplace_back(elements->getNameAt(i));
    }
  }
  result = new ElementPropIterator(_vm, std::move(names));
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHModel::getPropIterator(QijHPropIteratorPtr& result) {
  std::vector<std::string> names;
  if (getPointer()) {
    QorKalModelI* model = getKalModel();
    QorKalElementTable* table = QorKalScriptElementTableOf(*model);
    if (table) {
      QorKalSolutionGetterI* getter = model->getCurrentSolutionGetter();
      bool withDecisionVariables = getter && getter->isSolutionAvailable();
      // Computed elements in the order they were computed, then those still
      // waiting for their value, by name.
      QorKalElementTable::NameList order;
      table->getElementOrder(order);
      QorKalElementTable::NameSet all;
      table->getElementNames(all, false);
      std::set<std::string> listed(order.begin(), order.end());
      std::vector<std::string> waiting;
      for (const char* n : all)
        if (!listed.count(n)) waiting.emplace_back(n);
      std::sort(waiting.begin(), waiting.end());
      std::vector<std::string> sequence(order.begin(), order.end());
      sequence.insert(sequence.end(), waiting.begin(), waiting.end());
      for (const std::string& entry : sequence) {
        const char* n = entry.c_str();
        if (!isAvailable(n)) continue;
        const QorKalType* type = table->getInitializedTypeOrNull(n);
        if (!type) type = table->getUninitializedTypeOrNull(n);
        if (!withDecisionVariables && type && type->isDecisionVariable() && !table->isInternalData(n)) continue;
        names.emplace_back(n);
      }
    }
  }
  result = new ElementPropIterator(_vm, std::move(names));
  return QIJ_STAT_OK;
}

// ---- arrays ----

namespace {

// An array's name; an unnamed one is named by its type and address.
std::string arrayNameOf(const QorMapI* map) {
  if (map->getName()) return map->getName();
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << map->getRttiTypeName() << "-" << (const void*)map;
  return os.str();
}

// The name as element names print (a sub-array as crews[2]).
std::string printedArrayName(const QorMapI* map) {
  if (!map->getName()) return arrayNameOf(map);
  std::ostringstream os;
  QorKalMapHelper::PrintDenormalizedName(os, map->getName());
  return os.str();
}

// Whether the items are decision variables or expressions, told by the first one set.
bool holdsNumericExpressions(const QorMapI* map) {
  for (QorMapIterator it(map); it.ok(); ++it) {
    QorKalObject item = it.current();
    auto* object = static_cast<QorRttiEnvObjectI*>(item.getPointer());
    if (!(item.getType() & QorObjectBase::Object) || !object) continue;
    return object->isType(QorNumExprI::GetTypeInfo());
  }
  return false;
}

}  // namespace

QorKalScriptHArray::QorKalScriptHArray(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorMapI* QorKalScriptHArray::getMap() const {
  auto* object = static_cast<QorRttiEnvObjectI*>(getObject());
  if (!object || !object->isType(QorMapI::GetTypeInfo())) return nullptr;
  return static_cast<QorMapI*>(object);
}

QorKalMapHelper::AbsoluteAccessI* QorKalScriptHArray::getAccess() const {
  auto* object = static_cast<QorRttiEnvObjectI*>(getObject());
  if (!object || !object->isType(QorKalMapHelper::AbsoluteAccessI::GetTypeInfo())) return nullptr;
  return static_cast<QorKalMapHelper::AbsoluteAccessI*>(object);
}

QorDiscreteDataCollectionI* QorKalScriptHArray::getIndexer() const {
  if (QorKalMapHelper::AbsoluteAccessI* access = getAccess())
    return access->getMap() ? access->getMap()->getIndexer(access->getDepth()) : nullptr;
  QorMapI* map = getMap();
  return map ? map->getIndexer(0) : nullptr;
}

long QorKalScriptHArray::decodeIndex(const QijHValuePtr& key, int& status) {
  status = 0;
  QorMapI* map = getMap();
  QorKalMapHelper::AbsoluteAccessI* access = map ? nullptr : getAccess();
  QorAbstractMapI* named = map ? static_cast<QorAbstractMapI*>(map) : access ? access->getMap() : nullptr;
  QorDiscreteDataCollectionI* indexer = getIndexer();
  long position = -1;
  if (indexer) {
    if (indexer->isIntCollection()) {
      double d = 0;
      int type = key->getType();
      bool ok = false;
      if (type == QIJ_TYPE_NUMBER || type == QIJ_TYPE_BOOLEAN) {
        ok = key->toNumber(d) == QIJ_STAT_OK;
      } else if (type == QIJ_TYPE_STRING) {
        std::string text;
        const char* t = stringOf(key, text);
        char* end = nullptr;
        if (t && *t) {
          d = std::strtod(t, &end);
          ok = end && *end == 0;
        }
      } else if (type == QIJ_TYPE_OBJECT || type == QIJ_TYPE_NATIVE) {
        // a decision variable or expression stands for its value in the solution
        ok = key->toNumber(d) == QIJ_STAT_OK;
      }
      if (ok && std::isfinite(d) && d == std::floor(d)) position = indexer->getIndex((QorInt)d);
    } else if (indexer->isTupleCollection()) {
      QijCppProxyClass* tupleClass = _vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorTuple);
      QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(tupleClass, key);
      auto* tuple = proxy && proxy->getPointer() ? static_cast<QorTupleI*>(proxy->getObject()) : nullptr;
      if (tuple) position = indexer->getIndex(static_cast<QorAny>(static_cast<QorRttiEnvObjectI*>(tuple)));
    } else if (indexer->isNumCollection()) {
      double d = 0;
      if (key->getType() == QIJ_TYPE_NUMBER && key->toNumber(d) == QIJ_STAT_OK) position = indexer->getIndex((QorNum)d);
    } else {
      std::string text;
      const char* t = stringOf(key, text);
      QorSymbolI* symbol = t ? _env->getSymbol(t) : nullptr;
      if (symbol) position = indexer->getIndex(static_cast<const QorSymbolI*>(symbol));
    }
  }
  long size = map ? map->getSize() : indexer ? indexer->getSize() : 0;
  if (position >= 0 && position < size) return position;
  _vm->cleanUpException();
  std::string keyText;
  const char* kt = stringOf(key, keyText);
  const char* mapName = named && named->getName() ? named->getName() : "";
  status = returnError(QorKalMessages::SCRIPTING_MAP_OUT_OF_BOUND, mapName, key);
  (void)kt;
  return -1;
}

QijStatus QorKalScriptHArray::getItem(long position, QijHValuePtr& result) {
  if (QorKalMapHelper::AbsoluteAccessI* access = getAccess()) {
    QorKalScriptFactory& factory = *getFactory();
    const QorKalModelI* model = modelOfRecord(getInner());
    QorAbstractMapI* root = access->getMap();
    if (!root) throw QorKalAssertFailed("src/script/values", __LINE__);
    if (access->getDepth() + 1 < root->getNbDim()) {
      // A sub-array: an access one level down, ended with its script value.
      auto* inner = new (access->getEnv()) QorKalMapHelper::AbsoluteAccessI(access, position);
      return (QijStatus)factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorMap_sub, inner, model, inner, result);
    }
    QorKalObject item = access->getItem(position);
    if (item.getType() != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    // The tuple stands for the item's line and goes with its script value.
    return (QijStatus)QorKalScriptMakeTupleValue(
        factory, static_cast<QorTupleI*>(static_cast<QorRttiEnvObjectI*>(item.getPointer())), nullptr, result, model,
        true);
  }
  QorMapI* map = getMap();
  QorKalObject item = map->getAtAbsoluteIndex(position);
  makeItemValue(*getFactory(), item, result, modelOfRecord(getInner()));
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHArray::getProperty(const QijHValuePtr& key, QijHValuePtr& result) {
  return getPropertyOrError(key, result);
}

QijStatus QorKalScriptHArray::getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  if (key->getType() == QIJ_TYPE_STRING) {
    // Names of the class's members come first.
    QijHSymbolPtr symbol;
    if (key->toSymbol(symbol) == QIJ_STAT_OK && getProxyClass()->lookUpProp(symbol))
      return QorKalScriptHProxy::getNamedPropertyOrError(symbol, result);
  }
  int status = 0;
  long position = decodeIndex(key, status);
  if (status) return QIJ_STAT_ERROR;
  if (_propertyCache) {
    if (QijHValuePtr* slot = _propertyCache->find((unsigned long)position)) {
      result = *slot;
      return QIJ_STAT_OK;
    }
  }
  QijStatus s = getItem(position, result);
  if (s == QIJ_STAT_OK && _propertyCache) _propertyCache->push((unsigned long)position, result);
  return s;
}

QijStatus QorKalScriptHArray::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = QorKalScriptHProxy::getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QijHValuePtr key(new QijHString(_vm, name->getName()));
  return getPropertyOrError(key, result);
}

QijStatus QorKalScriptHArray::putProperty(const QijHValuePtr& key, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  int status = 0;
  long position = decodeIndex(key, status);
  if (status) return QIJ_STAT_ERROR;
  if (QorKalMapHelper::AbsoluteAccessI* access = getAccess()) return putTupleItem(access, position, value);
  QorMapI* map = getMap();
  if (map->getNbDim() > 1) return (QijStatus)returnError(QorKalMessages::SCRIPTING_ASSIGN_DVAR, map->getName());
  uint32_t itemType = map->getItemType();
  QorKalScriptFactory* factory = getFactory();
  QijCppProxyDesc& desc = *getProxyClass();
  if (itemType == QorObjectBase::Int) {
    int i = 0;
    if (desc.toCppIntStd(value, i) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    map->setAtAbsoluteIndex(position, QorKalObject((long)i));
  } else if (itemType == QorObjectBase::Num) {
    double d = 0;
    if (desc.toCppDouble(value, d) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    map->setAtAbsoluteIndex(position, QorKalObject(d));
  } else if (itemType == QorObjectBase::Symbol) {
    char* text = nullptr;
    if (desc.toCppString(value, text) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    map->setAtAbsoluteIndex(position, QorKalObject(QorObjectBase::Symbol, _env->makeSymbol(text)));
  } else {
    return (QijStatus)returnError(QorKalMessages::SCRIPTING_ASSIGN_DVAR, arrayNameOf(map).c_str());
  }
  (void)factory;
  if (_propertyCache) _propertyCache->clear();
  return QIJ_STAT_OK;
}

// Stores a script tuple as the item of an array of tuples; the item's line takes its values.
QijStatus QorKalScriptHArray::putTupleItem(QorKalMapHelper::AbsoluteAccessI* access, long position,
                                           const QijHValuePtr& value) {
  QorAbstractMapI* root = access->getMap();
  const char* arrayName = root && root->getName() ? root->getName() : "";
  if (!root || access->getDepth() + 1 < root->getNbDim())
    return (QijStatus)returnError(QorKalMessages::SCRIPTING_ASSIGN_DVAR, arrayName);
  auto* tuples = static_cast<QorAbstractTupleMapI*>(root);
  const QorTupleSchemaI* want = tuples->getTupleCollection()->getSchema();
  QijCppProxyClass* tupleClass = _vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorTuple);
  QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(tupleClass, value);
  auto* tuple = proxy && proxy->getPointer() ? static_cast<QorTupleI*>(proxy->getObject()) : nullptr;
  const QorTupleSchemaI* have = tuple ? tuple->getSchema() : nullptr;
  if (!tuple || (have != want && (!have || !want || !have->isCompatibleWith(want)))) {
    // The given value is named by its tuple type, its class, or its kind.
    static const char* const kinds[] = {"undefined", "boolean", "number", "string", "array",
                                        "date",      "null",    "object", "object"};
    std::string given;
    int kind = value ? value->getType() : QIJ_TYPE_UNDEFINED;
    if (have && have->getNameText()) {
      given = have->getNameText();
    } else if (kind == QIJ_TYPE_NATIVE) {
      auto* native = dynamic_cast<QijHCppProxy*>(value.get());
      given = native && native->getProxyClass() ? native->getProxyClass()->getName() : kinds[QIJ_TYPE_NATIVE];
    } else {
      given = kind >= 0 && kind <= QIJ_TYPE_OBJECT ? kinds[kind] : "?";
    }
    const char* wantName = want && want->getNameText() ? want->getNameText() : "";
    const char* args[3] = {wantName, given.c_str(), arrayName};
    return (QijStatus)returnError(_vm->makeSymbol(arrayName), QorKalMessages::SCRIPTING_ASSIGN_TYPE, args, 3, nullptr);
  }
  access->setItem(position, QorKalObject(QorObjectBase::Tuple, tuple));
  if (_propertyCache) _propertyCache->clear();
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHArray::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  QijStatus s = QorKalScriptHProxy::setNamedProperty(name, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QijHValuePtr key(new QijHString(_vm, name->getName()));
  return putProperty(key, value);
}

QijStatus QorKalScriptHArray::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  return setNamedProperty(name, value);
}

QijStatus QorKalScriptHArray::getPropIterator(QijHPropIteratorPtr& result) {
  result = new CollectionPropIterator(_vm, getFactory(), getPointer() ? getIndexer() : nullptr, nullptr);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHArray::toStringDefault(QijHStringPtr& result) { return toString(result); }

QijStatus QorKalScriptHArray::toString(QijHStringPtr& result) {
  if (!getPointer()) return QijHCppProxy::toStringDefault(result);
  if (QorKalMapHelper::AbsoluteAccessI* access = getAccess()) {
    std::string text = QorKalScriptSerializedText(_env, getFactory()->getSettings(), getFactory()->getOutputLimit(),
                                           [access](QorKalDataSerializerI& s) { s.printAccess(access, nullptr); });
    result = new QijHString(_vm, text.c_str());
    return QIJ_STAT_OK;
  }
  QorMapI* map = getMap();
  uint32_t last = map->getLastItemType();
  if ((last & QorObjectBase::Object) && (last & QorObjectBase::Constraint)) return QijHCppProxy::toStringDefault(result);
  if ((last & QorObjectBase::Object) && holdsNumericExpressions(map)) {
    // Decision variables: their solution values when there is a solution,
    // else the array's name.
    QorKalModelI* model = modelOfRecord(getInner());
    QorKalSolutionGetterI* getter = model && model->getModel() ? model->getCurrentSolutionGetter() : nullptr;
    std::string text;
    if (getter && getter->isSolutionAvailable()) {
      EvaluatingExtractableSerializer values(_env, getter, model->isConvertAllIntVars());
      text = QorKalScriptSerializedText(_env, getFactory()->getSettings(), getFactory()->getOutputLimit(),
                                 [map, &values](QorKalDataSerializerI& s) { s.printArray(map, &values); });
    } else {
      text = printedArrayName(map);
    }
    result = new QijHString(_vm, text.c_str());
    return QIJ_STAT_OK;
  }
  if (last & QorObjectBase::Object) {
    // Arrays of other model objects print item by item, as their script values do.
    std::string text = "[";
    long n = map->getSize();
    for (long p = 0; p < n; ++p) {
      QijHValuePtr item;
      getItem(p, item);
      QijHStringPtr s;
      if (item->toString(s) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
      if (p) text += " ";
      text += s->getStringU();
    }
    text += "]";
    result = new QijHString(_vm, text.c_str());
    return QIJ_STAT_OK;
  }
  std::string text = QorKalScriptSerializedText(_env, getFactory()->getSettings(), getFactory()->getOutputLimit(),
                                         [map](QorKalDataSerializerI& s) { s.printArray(map); });
  result = new QijHString(_vm, text.c_str());
  return QIJ_STAT_OK;
}

int QorKalScriptHArray::makeValue(QorKalValue& out) {
  if (!getPointer()) return 2;
  if (QorKalMapHelper::AbsoluteAccessI* access = getAccess()) {
    if (access->getDepth() != 0) return 2;
    QorKalValue v = QorKalValue::Pointer(access->getMap());
    if (!out.hasType()) return 2;
    v.setType(out.getType());
    if (out.hasLocation()) v.setLocation(out.getLocation());
    out = v;
    return 0;
  }
  QorKalValue v = QorKalValue::Pointer(getMap());
  if (out.hasType()) {
    v.setType(out.getType());
  } else {
    // A value of no declared target takes the type of the model element it is.
    const QorKalModelI* model = QorKalScriptFactory::GetInnerKalModel(getInner());
    QorKalElementTable* table = model && getMap()->getName() ? QorKalScriptElementTableOf(*model) : nullptr;
    QorKalValue* element = table ? table->getValueOrNull(getMap()->getName()) : nullptr;
    if (!element || !element->hasType() || element->getTag() != QorKalValue::POINTER ||
        element->getPointer() != getMap())
      return 2;
    v.setType(element->getType());
  }
  if (out.hasLocation()) v.setLocation(out.getLocation());
  out = v;
  return 0;
}

int QorKalScriptHArray::toMapItem(QorKalObject& out) {
  if (!getPointer()) return 2;
  if (getAccess()) return 2;
  out = QorKalObject(getMap());
  return 0;
}

int QorKalScriptHArray::isAssignableTo(const QorKalValue&, const char*) { return 0; }

// ---- sets and ranges ----

QorKalScriptHCollection::QorKalScriptHCollection(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorDiscreteDataCollectionI* QorKalScriptHCollection::getCollection() const {
  return static_cast<QorDiscreteDataCollectionI*>(getObject());
}

QijStatus QorKalScriptHCollection::getPropIterator(QijHPropIteratorPtr& result) {
  // A float range has no items to walk.
  bool floatRange = getPointer() && getCollection()->isNumRange();
  if (!floatRange && getPointer() && _setType && _setType->isRange() && _setType->asRange()->getItemType())
    floatRange = _setType->asRange()->getItemType()->isFloat();
  if (floatRange)
    return (QijStatus)returnError(QijHSymbolPtr(), QorKalMessages::SCRIPTING_CANNOT_ITERATE_FLOAT_RANGE, nullptr, 0,
                                  nullptr);
  result = new CollectionPropIterator(_vm, getFactory(), getPointer() ? getCollection() : nullptr, _setType);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHCollection::toStringDefault(QijHStringPtr& result) { return toString(result); }

QijStatus QorKalScriptHCollection::toString(QijHStringPtr& result) {
  if (!getPointer()) return QijHCppProxy::toStringDefault(result);
  QorDiscreteDataCollectionI* collection = getCollection();
  std::string text;
  auto* data = static_cast<QorDataCollectionI*>(getObject());
  if (data->isIntRange()) {
    auto* range = static_cast<QorIntRangeI*>(data);
    text = std::to_string(range->getLB()) + ".." + std::to_string(range->getUB());
  } else if (data->isNumRange()) {
    // A float range has no items: its bounds stand for it.
    auto* range = static_cast<QorNumRangeI*>(data);
    std::ostringstream os;
    os << range->getLB() << ".." << range->getUB();
    text = os.str();
  } else if (collection->isTupleCollection()) {
    auto* set = static_cast<QorTupleCollectionI*>(static_cast<QorDataCollectionI*>(collection));
    text = QorKalScriptSerializedText(_env, getFactory()->getSettings(), getFactory()->getOutputLimit(),
                               [set](QorKalDataSerializerI& s) { QorKalScriptPrintTupleSet(s, set); });
  } else {
    text = QorKalScriptSerializedText(_env, getFactory()->getSettings(), getFactory()->getOutputLimit(),
                               [collection](QorKalDataSerializerI& s) { s.printCollection(collection); });
  }
  result = new QijHString(_vm, text.c_str());
  return QIJ_STAT_OK;
}

void QorKalScriptHCollection::map(QijMapFn fn) {
  QorKalScriptHProxy::map(fn);
  if (_parentValue) fn(&_parentValue);
}

int QorKalScriptHCollection::makeValue(QorKalValue& out) {
  if (!getPointer()) return 2;
  QorDiscreteDataCollectionI* c = getCollection();
  QorKalValue v = QorKalValue::Pointer(c);
  if (out.hasType())
    v.setType(out.getType());
  else if (_setType)
    v.setType(_setType);
  else if (c->isTupleSet())
    v.setType(&QorKalType::TUPLE_SET);
  else if (c->isIntCollection())
    v.setType(&QorKalType::INT_SET);
  else if (c->isNumCollection())
    v.setType(&QorKalType::FLOAT_SET);
  else if (c->isSymbolSet() || c->isAnySet())
    v.setType(&QorKalType::STRING_SET);
  else
    v.setType(out.getType());
  if (out.hasLocation()) v.setLocation(out.getLocation());
  out = v;
  return 0;
}

int QorKalScriptHCollection::toMapItem(QorKalObject& out) {
  if (!getPointer()) return 2;
  QorDiscreteDataCollectionI* c = getCollection();
  if (c->isIntRange() || c->isNumRange()) return 2;
  if (c->isTupleSet()) {
    out = QorKalObject(QorObjectBase::TupleSet, c);
    return 0;
  }
  QorObjectBase::Type tag = c->isIntCollection()   ? QorObjectBase::IntCollection
                            : c->isNumCollection() ? QorObjectBase::NumCollection
                                                   : QorObjectBase::SymbolCollection;
  out = QorKalObject(tag, c);
  return 0;
}

// A set goes into a set element only with the same ordering; none and
// "ordered" are the same.
int QorKalScriptHCollection::isAssignableTo(const QorKalValue& target, const char* name) {
  const QorKalType* targetType = target.hasType() ? target.getType() : nullptr;
  if (!targetType || !targetType->isSet()) return 0;
  // The items must be of the element's kind: a set of tuples is no set of integers.
  const QorKalSetType* wanted = targetType->asSet();
  const QorKalType* item = wanted ? wanted->getItemType() : nullptr;
  if (item && getPointer()) {
    auto* data = static_cast<QorDataCollectionI*>(getObject());
    bool fits = true;
    if (item->isTuple())
      fits = data->isTupleCollection();
    else if (item->isInt())
      fits = data->isIntCollection();
    else if (item->isFloat())
      fits = data->isNumCollection() || data->isIntCollection();
    else if (item->isString())
      fits = data->isAnyCollection() && !data->isTupleCollection();
    if (!fits) {
      const char* targetName = targetType->getName();
      const char* myName = _setType ? _setType->getName() : nullptr;
      const char* args[3] = {targetName ? targetName : "", myName ? myName : getProxyClass()->getName(),
                             name ? name : ""};
      return returnError(_vm->makeSymbol(name ? name : ""), QorKalMessages::SCRIPTING_ASSIGN_TYPE, args, 3, nullptr);
    }
  }
  if (!_setType || !_setType->isSet()) return 0;
  const QorKalSetType* t = targetType->asSet();
  const QorKalSetType* mine = _setType->asSet();
  if (!t || !mine) return 0;
  auto level = [](QorKalSetType::Modifier m) { return m == QorKalSetType::ORDERED ? QorKalSetType::NONE : m; };
  if (level(t->getModifier()) != level(mine->getModifier())) {
    const char* targetName = targetType->getName();
    const char* myName = _setType->getName();
    const char* args[3] = {targetName ? targetName : "", myName ? myName : "", name ? name : ""};
    return returnError(_vm->makeSymbol(name ? name : ""), QorKalMessages::SCRIPTING_ASSIGN_TYPE, args, 3, nullptr);
  }
  return checkReferences(target);
}

// Two tuple sets with references must refer, column by column, to the same sets.
int QorKalScriptHCollection::checkReferences(const QorKalValue& target) {
  const QorKalSetType* t = target.getType() ? target.getType()->asSet() : nullptr;
  const QorKalSetType* mine = _setType ? _setType->asSet() : nullptr;
  if (!t || !mine || !t->getItemType() || !mine->getItemType()) return 0;
  if (!t->getItemType()->isTuple() || !mine->getItemType()->isTuple() || !getPointer()) return 0;
  auto* data = static_cast<QorDataCollectionI*>(getObject());
  auto* other = target.getTag() == QorKalValue::POINTER ? static_cast<QorRttiEnvObjectI*>(target.getPointer()) : nullptr;
  if (!data->isTupleSet() || !other || !other->isType(QorTupleSetI::GetTypeInfo())) return 0;
  auto* source = static_cast<QorTupleSetI*>(data);
  auto* into = static_cast<QorTupleSetI*>(other);
  auto referenced = [](QorTupleSetI* set) {
    std::vector<const QorTupleSetI*> sets;
    if (!set->hasReference()) return sets;
    for (long c = 0, n = set->getColumnNumber(); c < n; ++c)
      if (QorDataCollectionI* column = set->getColumn(c); column && column->isTupleRefColumn())
        sets.push_back(static_cast<QorTupleRefDataColumnI*>(column)->getReferencedSet());
    return sets;
  };
  std::vector<const QorTupleSetI*> a = referenced(source), b = referenced(into);
  if (a.empty() || a.size() != b.size() || a == b) return 0;
  const char* mineName = source->getName() ? source->getName() : "";
  const char* args[2] = {mineName, into->getName() ? into->getName() : ""};
  return returnError(_vm->makeSymbol(mineName), QorKalMessages::SCRIPTING_ASSIGN_REFERENCE_MISMATCH, args, 2, nullptr);
}

// ---- decision variables and expressions ----

QorKalScriptHVariable::QorKalScriptHVariable(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorExtractableI* QorKalScriptHVariable::getExtractable() const {
  return static_cast<QorExtractableI*>(getObject());
}

int QorKalScriptGetSolutionValue(QijVirtualMachine* vm, void* record, double& out) {
  auto* object = static_cast<QorExtractableI*>(QorKalScriptFactory::GetInnerCppPtr(record));
  QorKalModelI* model = modelOfRecord(record);
  if (!object || !model) return QorKalScriptReturnError(vm, QorKalMessages::SCRIPTING_EVAL_FAILED);
  QorKalSolutionGetterI* getter = model->getCurrentSolutionGetter();
  if (!getter || !getter->isSolutionAvailable())
    return QorKalScriptReturnError(vm, QorKalMessages::MODEL_NO_SOLUTION_AVAILABLE);
  if (object->isType(QorNumVarI::GetTypeInfo()))
    out = getter->getNumValue(static_cast<QorNumVarI*>(object));
  else
    out = getter->evalNumExpr(static_cast<QorNumExprI*>(object));
  return 0;
}

int QorKalScriptHVariable::getSolutionValue(double& out) {
  return QorKalScriptGetSolutionValue(_vm, getInner(), out);
}

QijStatus QorKalScriptHVariable::toNumber(double& result) {
  QorExtractableI* object = getPointer() ? getExtractable() : nullptr;
  QorKalModelI* model = modelOfRecord(getInner());
  if (!object || !model || !object->isType(QorNumExprI::GetTypeInfo())) return QIJ_STAT_NOT_NUMBER;
  QorKalSolutionGetterI* getter = model->getCurrentSolutionGetter();
  if (!getter || !getter->isSolutionAvailable()) return QIJ_STAT_NOT_NUMBER;
  if (object->isType(QorNumVarI::GetTypeInfo()))
    result = getter->getNumValue(static_cast<QorNumVarI*>(object));
  else
    result = getter->evalNumExpr(static_cast<QorNumExprI*>(object));
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHVariable::toStringDefault(QijHStringPtr& result) { return toString(result); }

QijStatus QorKalScriptHVariable::toString(QijHStringPtr& result) {
  if (!getPointer()) return QijHCppProxy::toStringDefault(result);
  double d = 0;
  QijStatus s = toNumber(d);
  if (s == QIJ_STAT_NOT_NUMBER) return QijHCppProxy::toStringDefault(result);
  if (s != QIJ_STAT_OK) return s;
  QijHValuePtr number = _vm->makeNumber(d);
  return number->toString(result);
}

QijStatus QorKalScriptHVariable::applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  double d = 0;
  if (toNumber(d) != QIJ_STAT_OK) return QijHCppProxy::applyOpEq(other, reversed, result);
  QijHValuePtr number = _vm->makeNumber(d);
  return other->applyOpEq(number, reversed, result);
}

int QorKalScriptHVariable::makeValue(QorKalValue& out) {
  if (!getInner()) throw QorKalAssertFailed("src/script/values", __LINE__);
  const QorKalType* type = out.hasType() ? out.getType() : nullptr;
  if (type && !type->isDecisionVariable()) return 2;
  QorExtractableI* object = getPointer() ? getExtractable() : nullptr;
  QorKalValue v = QorKalValue::Pointer(object);
  if (!object || !object->isType(QorIntExprI::GetTypeInfo()))
    v.setType(&QorKalType::DVAR_FLOAT);
  else
    v.setType(&QorKalType::DVAR_INT);
  out = v;
  return 0;
}

int QorKalScriptHVariable::toMapItem(QorKalObject& out) {
  if (!getInner()) throw QorKalAssertFailed("src/script/values", __LINE__);
  QorExtractableI* object = getPointer() ? getExtractable() : nullptr;
  if (object && !object->isType(QorNumVarI::GetTypeInfo())) throw QorKalAssertFailed("src/script/values", __LINE__);
  out = QorKalObject(QorObjectBase::Object, object);
  return 0;
}

int QorKalScriptHVariable::isAssignableTo(const QorKalValue& target, const char* name) {
  if (!target.hasType()) throw QorKalAssertFailed("src/script/values", __LINE__);
  if (!target.getType()->isDecisionVariable()) return 0;
  return getProxyClass()->returnReadOnlyError(_vm->makeSymbol(name ? name : ""));
}

// ---- constraints ----

QorKalScriptHConstraint::QorKalScriptHConstraint(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QijStatus QorKalScriptHConstraint::toStringDefault(QijHStringPtr& result) { return QijHCppProxy::toStringDefault(result); }

int QorKalScriptHConstraint::makeValue(QorKalValue& out) {
  if (!getInner()) throw QorKalAssertFailed("src/script/values", __LINE__);
  if (out.hasType() && !out.getType()->isConstraint()) return 2;
  QorKalValue v = QorKalValue::Pointer(getPointer() ? getObject() : nullptr);
  v.setType(&QorKalType::CONSTRAINT);
  out = v;
  return 0;
}

int QorKalScriptHConstraint::toMapItem(QorKalObject& out) {
  if (!getPointer()) return 2;
  out = QorKalObject(QorObjectBase::Constraint, getObject());
  return 0;
}

int QorKalScriptHConstraint::isAssignableTo(const QorKalValue& target, const char* name) {
  if (!target.hasType()) throw QorKalAssertFailed("src/script/values", __LINE__);
  if (!target.getType()->isConstraint()) return 0;
  return getProxyClass()->returnReadOnlyError(_vm->makeSymbol(name ? name : ""));
}


// ---- settings ----

namespace {

class SettingsPropIterator : public QijHPropIterator {
public:
  SettingsPropIterator(QijVirtualMachine* vm, const QorKalSettingTable* table, long listAll)
      : QijHPropIterator(vm), _table(table), _listAll(listAll) {}
  const char* getClassName() const override { return "QorKalScriptHSettingsPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_table) return QIJ_STAT_NOT_FOUND;
    for (++_position; _position < _table->getRowCount(); ++_position) {
      const QorKalSettingTable::Entry& e = _table->getEntry(_position);
      if (_listAll || (e.name[0] != '_' && !_table->isDefaultValue(_position))) break;
    }
    if (_position >= _table->getRowCount()) return QIJ_STAT_NOT_FOUND;
    name = new QijHString(_vm, _table->getEntry(_position).name);
    return QIJ_STAT_OK;
  }

private:
  const QorKalSettingTable* _table;
  long _listAll;
  int64_t _position = -1;
};

}  // namespace

QorKalScriptHEnum::QorKalScriptHEnum(QijVirtualMachine* vm, const QijHStringPtr& name, const QijHNumberPtr& number)
    : QijHObjectObject(vm), _name(name), _number(number) {}

void QorKalScriptHEnum::map(QijMapFn fn) {
  QijHObjectObject::map(fn);
  fn(&_name);
  fn(&_number);
}

void QorKalScriptHEnum::getTypeOf(QijHStringPtr& result) { result = _vm->_typeNumber; }

QijStatus QorKalScriptHEnum::toNumber(double& result) { return _number->toNumber(result); }

QijStatus QorKalScriptHEnum::toStringDefault(QijHStringPtr& result) {
  if (_name) {
    result = _name;
    return QIJ_STAT_OK;
  }
  return _number->toString(result);
}

QorKalScriptHSettings::QorKalScriptHSettings(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QorKalSettingTable* QorKalScriptHSettings::getSettingTable() const {
  auto* settings = static_cast<QorKalSettingsI*>(getObject());
  if (!settings) throw QorKalAssertFailed("src/script/values", __LINE__);
  return &settings->getSettingTable();
}

QijStatus QorKalScriptHSettings::getNamedProperty(const QijHSymbolPtr& symbol, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QorKalScriptHProxy::getNamedProperty(symbol, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QorKalSettingTable* table = getSettingTable();
  std::string name(symbol->getName(), symbol->getLength());
  int64_t index = table->getIndexOrNull(name.c_str());
  if (index < 0) {
    if (name != QorKalScriptSuperClass::PROP_ALL) return QIJ_STAT_NOT_FOUND;
    QorKalScriptFactory* factory = getFactory();
    auto* all = static_cast<QorKalScriptHSettings*>(
        getProxyClass()->makeCppProxyU(factory->newInner(getInner()->object, nullptr)));
    all->setListAll(1);
    result = all;
    return QIJ_STAT_OK;
  }
  const QorKalSettingTable::Entry& e = table->getEntry(index);
  switch (e.type) {
    case QorKalSettingTable::BOOL:
      result = _vm->getBoolean(table->getIntValue(index) != 0);
      return QIJ_STAT_OK;
    case QorKalSettingTable::INT:
      _vm->getNumber((double)table->getIntValue(index), result);
      return QIJ_STAT_OK;
    case QorKalSettingTable::NUM:
      _vm->getNumber(table->getNumValue(index), result);
      return QIJ_STAT_OK;
    case QorKalSettingTable::STRING: {
      const char* text = table->getStringValue(index);
      if (text)
        result = new QijHString(_vm, text);
      else
        result = _vm->_null;
      return QIJ_STAT_OK;
    }
    case QorKalSettingTable::ENUM: {
      const char* valueName = table->getPossibleValue(index);
      QijHStringPtr n;
      if (valueName) n = new QijHString(_vm, valueName);
      QijHValuePtr number = _vm->makeNumber((double)table->getIntValue(index));
      result = new QorKalScriptHEnum(_vm, n, QijHNumberPtr(number));
      return QIJ_STAT_OK;
    }
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptHSettings::setNamedProperty(const QijHSymbolPtr& symbol, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QorKalScriptHProxy::setNamedProperty(symbol, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QorKalSettingTable* table = getSettingTable();
  std::string name(symbol->getName(), symbol->getLength());
  int64_t index = table->getIndexOrNull(name.c_str());
  if (index < 0) return _vm->returnSetReadOnlyPropertyStatus(symbol, value);
  QijCppProxyDesc& desc = *getProxyClass();
  try {
    switch (table->getEntry(index).type) {
      case QorKalSettingTable::BOOL: {
        int b = 0;
        if (QijStatus st = desc.toCppBoolean(value, b)) return st;
        table->propagateToErrorHandler(index, b);
        table->checkDeprecated(index);
        table->setBoolValue(index, b);
        return QIJ_STAT_OK;
      }
      case QorKalSettingTable::INT: {
        int i = 0;
        if (QijStatus st = desc.toCppInt(value, i)) return st;
        table->propagateToErrorHandler(index, i);
        table->checkDeprecated(index);
        table->setIntValue(index, i);
        return QIJ_STAT_OK;
      }
      case QorKalSettingTable::NUM: {
        double d = 0;
        if (QijStatus st = desc.toCppDouble(value, d)) return st;
        table->checkDeprecated(index);
        table->setNumValue(index, d);
        return QIJ_STAT_OK;
      }
      case QorKalSettingTable::STRING: {
        if (value->getType() == QIJ_TYPE_NULL) {
          table->setStringValue(index, nullptr);
          return QIJ_STAT_OK;
        }
        char* text = nullptr;
        if (QijStatus st = desc.toCppString(value, text)) return st;
        table->setStringValue(index, text);
        return QIJ_STAT_OK;
      }
      case QorKalSettingTable::ENUM: {
        int i = 0;
        if (value->getType() == QIJ_TYPE_NUMBER && value->toInt32(i) == QIJ_STAT_OK) {
          table->setPossibleValue(index, (int64_t)i);
        } else {
          char* text = nullptr;
          if (QijStatus st = desc.toCppString(value, text)) return st;
          table->setPossibleValue(index, text);
        }
        return QIJ_STAT_OK;
      }
      default:
        return QIJ_STAT_NOT_FOUND;
    }
  } catch (const QorKalException& e) {
    auto* values = new QijValueArray(2);
    (*values)[0] = new QijHString(_vm, name.c_str());
    (*values)[1] = value;
    const char* args[1] = {e.getKalMessage().getLocalized()};
    return (QijStatus)returnError(QijHSymbolPtr(), QorKalMessages::KAL_EXCEPTION, args, 1, values);
  }
}

QijStatus QorKalScriptHSettings::getPropIterator(QijHPropIteratorPtr& result) {
  result = new SettingsPropIterator(_vm, getPointer() ? getSettingTable() : nullptr, _listAll);
  return QIJ_STAT_OK;
}

std::string QorKalScriptSerializedText(QorEnvI* env, const QorKalSettingsI* settings, long outputLimit,
                                       const std::function<void(QorKalDataSerializerI&)>& print) {
  // The model's display settings (precision, layout flags) shape the text.
  std::ostringstream stream;
  auto* serializer = settings ? new (env) QorKalDataSerializerI(env, *settings, stream, nullptr)
                              : new (env) QorKalDataSerializerI(env, 0);
  // Script text shows strings as they are, not as data text.
  serializer->setVerbatimStrings(true);
  if (outputLimit > 0) serializer->setOutputLimit(outputLimit);
  std::string text;
  try {
    print(*serializer);
    text = settings ? stream.str() : serializer->getStringStream().str();
  } catch (...) {
    serializer->~QorKalDataSerializerI();
    env->free(serializer, sizeof(QorKalDataSerializerI));
    throw;
  }
  serializer->~QorKalDataSerializerI();
  env->free(serializer, sizeof(QorKalDataSerializerI));
  // The serializer separates items from what precedes them; a lone value has nothing before it.
  size_t start = text.find_first_not_of(" \n");
  return start == std::string::npos ? std::string() : text.substr(start);
}
