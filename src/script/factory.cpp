// The per-model script value factory: native records, the making of host
// values from language values and back, element assignment, and the
// registry of property caches.
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <unordered_map>

#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/instance/model.h"
#include "language/messages/message.h"
#include "language/run/resource_resolver.h"
#include "language/util/kal_utils.h"
#include "language/run/settings.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "language/arrays/kal_object.h"
#include "modelling/env/env.h"
#include "modelling/objects/typed_value.h"
#include "modelling/env/symbol.h"
#include "script/runtime/environment.h"
#include "script/runtime/exception.h"
#include "script/runtime/message.h"
#include "src/script/proxies.h"
#include "language/tuples/tuple_object.h"
#include "src/script/script_support.h"

namespace {

// Every registered property cache of one environment, with its owner.
struct CacheList {
  struct Element {
    QijHValue* owner;
    bool deleted;
  };
  typedef std::map<QorKalPropertyCache*, Element> Table;
  Table table;
  bool sweeping = false;
};

std::unordered_map<QorEnvI*, CacheList*>& cacheLists() {
  static std::unordered_map<QorEnvI*, CacheList*> lists;
  return lists;
}

CacheList* GetPropertyCache(QorEnvI* env) {
  if (!env || env->isEnding()) return nullptr;
  auto it = cacheLists().find(env);
  return it == cacheLists().end() ? nullptr : it->second;
}

void disposeCache(QorKalPropertyCache* cache) {
  cache->destroyArrays();
  delete cache;
}

}  // namespace

// ---- native records ----

QorKalScriptFactory::Inner::Inner(QorKalScriptFactory* f, void* o, const QorRttiEnvObjectI* rc)
    : factory(f), object(o), model(nullptr), refCounted(rc) {
  if (rc) QorKalRefCountManager::IncrementOrNew(*rc);
}

QorKalScriptFactory::Inner::Inner(QorKalScriptFactory* f, void* o, const QorKalModelI* m,
                                  const QorRttiEnvObjectI* rc)
    : factory(f), object(o), model(m), refCounted(rc) {
  if (rc) QorKalRefCountManager::IncrementOrNew(*rc);
}

QorKalScriptFactory::Inner::~Inner() {
  if (refCounted) QorKalRefCountManager::Decrement(*refCounted);
}

// ---- construction ----

QorKalScriptFactory::QorKalScriptFactory(const QorKalModelI& model) : _model(&model) {
  QorKalModelI& m = const_cast<QorKalModelI&>(model);
  _env = m.getEnv();
  _korvelFactory = &m.getLoader()->getFactory();
  QijVirtualMachine* vm = getVM();
  _superClass = vm ? vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_super) : nullptr;
}

QorKalScriptFactory::~QorKalScriptFactory() {
  if (_modelCaches) {
    for (auto& entry : *_modelCaches)
      if (entry.second->hasArrays()) entry.second->clear();
    delete _modelCaches;
    _modelCaches = nullptr;
  }
}

QorKalSettingsI* QorKalScriptFactory::getSettings() const {
  if (!_model) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return _model->getSettings();
}

QijVirtualMachine* QorKalScriptFactory::getVM() const {
  QorKalSettingsI* settings = getSettings();
  return settings ? settings->getVirtualMachine() : nullptr;
}

QorKalErrorHandlerI* QorKalScriptFactory::getErrorHandler() const {
  return &getSettings()->getErrorHandler();
}

const QorKalModelI* QorKalScriptFactory::getKalModel() const {
  if (!_model) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return _model;
}

QorKalScriptSuperClass* QorKalScriptFactory::getScriptClass(const char* const& className) {
  auto it = _classCache.find(&className);
  if (it != _classCache.end()) return it->second;
  QijVirtualMachine* vm = getVM();
  QijCppProxyClass* cls = vm ? vm->getCppProxyClass(className) : nullptr;
  auto* kalClass = dynamic_cast<QorKalScriptSuperClass*>(cls);
  if (!kalClass) throw QorKalAssertFailed("script/proxies", __LINE__);
  _classCache[&className] = kalClass;
  return kalClass;
}

void QorKalScriptFactory::saveCurrentLineNo() {
  QijVirtualMachine* vm = getVM();
  QijCallFrame* frame = vm ? vm->getCallFrame() : nullptr;
  _currentLineNo = (frame && frame->currentStatement) ? frame->getLine() : -1;
}

QorKalScriptFactory* QorKalScriptFactory::GetScriptFactory(QijVirtualMachine* vm) {
  QijCallFrame* frame = vm->getCallFrame();
  QijHEnvironmentPtr env = frame ? frame->environment : vm->getEnvironment();
  QijCppProxyClass* modelClass = vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorKalModel);
  if (env && modelClass) {
    QijHValuePtr value;
    QijStatus s = env->lookUpNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_THIS_KAL_MODEL), value);
    if (s == QIJ_STAT_OK && value && value->getType() == QIJ_TYPE_NATIVE) {
      auto* proxy = dynamic_cast<QijHCppProxy*>(value.get());
      if (proxy && proxy->getProxyClass()->isSubclassOf(modelClass) && proxy->getPointer())
        return static_cast<Inner*>(proxy->getPointer())->factory;
    }
    if (s == QIJ_STAT_ERROR) vm->cleanUpException();
  }
  ReturnError(vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_NO_THIS_KAL_MODEL, nullptr, 0, nullptr);
  throw QorKalInternal(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR).getLocalized(),
                       "missing property 'thisKalModel'");
}

QorKalScriptFactory::Inner* QorKalScriptFactory::newInner(void* object, const QorRttiEnvObjectI* refCounted) {
  return new Inner(this, object, refCounted);
}

QorKalScriptFactory::Inner* QorKalScriptFactory::newInner(void* object, const QorKalModelI* model,
                                                          const QorRttiEnvObjectI* refCounted) {
  return new Inner(this, object, model, refCounted);
}

void* QorKalScriptFactory::GetInnerCppPtr(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  Inner* inner = static_cast<Inner*>(record);
  inner->factory->saveCurrentLineNo();
  return inner->object;
}

QorKalScriptFactory* QorKalScriptFactory::GetInnerScriptFactory(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  return static_cast<Inner*>(record)->factory;
}

QorKalSettingsI* QorKalScriptFactory::GetInnerSettings(void* record) {
  return GetInnerScriptFactory(record)->getSettings();
}

const QorKalModelI* QorKalScriptFactory::GetInnerKalModel(void* record) {
  if (!record || !static_cast<Inner*>(record)->model) throw QorKalAssertFailed("script/proxies", __LINE__);
  return static_cast<Inner*>(record)->model;
}

// ---- host values of models and solvers ----

int QorKalScriptFactory::makeClassValue(const char* className, void* object, const QorKalModelI* model,
                                        const QorRttiEnvObjectI* refCounted, QijHValuePtr& out) {
  QijVirtualMachine* vm = getVM();
  QijCppProxyClass* cls = vm->getCppProxyClass(className);
  if (!cls) throw QorKalAssertFailed("script/proxies", __LINE__);
  out = cls->makeCppProxyU(newInner(object, model, refCounted));
  return 0;
}

int QorKalScriptFactory::getModelValue(const QorKalModelI& model, QijHValuePtr& out, long isMain) {
  const char* name = isMain ? "QorKalMain.QorKalModel" : QorKalScriptSuperClass::CLASS_QorKalModel;
  return makeClassValue(name, const_cast<QorKalModelI*>(&model), nullptr, nullptr, out);
}

int QorKalScriptFactory::getVoraxValue(const QorVoraxI& vorax, QijHValuePtr& out, long isMain) {
  const char* name = isMain ? "QorKalMain.QorVorax" : QorKalScriptSuperClass::CLASS_QorVorax;
  return makeClassValue(name, const_cast<QorVoraxI*>(&vorax), nullptr, nullptr, out);
}

int QorKalScriptFactory::getCPValue(const QorCPI& cp, QijHValuePtr& out, long isMain) {
  const char* name = isMain ? QorKalScriptSuperClass::CLASS_QorKalMain_QorCP : QorKalScriptSuperClass::CLASS_QorCP;
  return makeClassValue(name, const_cast<QorCPI*>(&cp), nullptr, nullptr, out);
}

int QorKalScriptFactory::makeMainValue(QorKalModelI& model, QijHValuePtr& out) {
  return makeClassValue("QorKalMain.QorKalModel", &model, nullptr, nullptr, out);
}

int QorKalScriptFactory::makeMainValue(QorKalDataSourceI& source, QijHValuePtr& out) {
  return makeClassValue("QorKalMain.QorKalDataSource", &source, nullptr, nullptr, out);
}

int QorKalScriptFactory::getThisValue(QijHValuePtr& out) {
  QijVirtualMachine* vm = getVM();
  QijCppProxyClass* cls = vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorKalMain_factory);
  if (!cls) throw QorKalAssertFailed("script/proxies", __LINE__);
  out = cls->makeCppProxyU(this);
  return 0;
}

// ---- script values of map items and language values ----

int QorKalScriptFactory::makeValue(const QorKalObject& item, QijHValuePtr& out) {
  return makeItemValue(*this, item, out, _model);
}

int makeItemValue(QorKalScriptFactory& factory, const QorKalObject& item, QijHValuePtr& out,
                  const QorKalModelI* model) {
  QijVirtualMachine* vm = factory.getVM();
  uint32_t tag = item.getType();
  if ((tag & QorObjectBase::Int) && !(tag & QorObjectBase::Object)) {
    vm->getNumber((double)item.getInt(), out);
    return 0;
  }
  if ((tag & QorObjectBase::Num) && !(tag & QorObjectBase::Object)) {
    vm->getNumber(item.getNum(), out);
    return 0;
  }
  if (tag & QorObjectBase::Symbol) {
    auto* symbol = static_cast<QorSymbolI*>(item.getPointer());
    out = new QijHString(vm, symbol ? symbol->getName() : "");
    return 0;
  }
  if (tag & QorObjectBase::String) {
    const char* text = static_cast<const char*>(item.getPointer());
    out = new QijHString(vm, text ? text : "");
    return 0;
  }
  if (tag & QorObjectBase::Tuple) {
    if (tag != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    return QorKalScriptMakeTupleValue(factory, static_cast<QorTupleI*>(static_cast<QorRttiEnvObjectI*>(item.getPointer())),
                                      nullptr, out, model);
  }
  if (tag & QorObjectBase::Map) {
    auto* map = static_cast<QorMapI*>(item.getPointer());
    if (!map) {
      out = vm->_undefined;
      return 0;
    }
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorMap_sub, map, model, nullptr, out);
  }
  if (tag & (QorObjectBase::IntCollection | QorObjectBase::NumCollection | QorObjectBase::SymbolCollection |
             QorObjectBase::TupleSet)) {
    auto* collection = static_cast<QorDiscreteDataCollectionI*>(item.getPointer());
    if (!collection) {
      out = vm->_undefined;
      return 0;
    }
    return makeCollectionValue(factory, collection, out, model);
  }
  if (tag & QorObjectBase::Constraint) {
    void* ct = item.getPointer();
    if (!ct) {
      out = vm->_undefined;
      return 0;
    }
    return factory.makeClassValue(QorKalScriptSuperClass::CLASS_QorConstraint, ct, model, nullptr, out);
  }
  if ((tag & QorObjectBase::Object) || tag == 0x40) {
    auto* object = static_cast<QorExtractableI*>(item.getPointer());
    if (!object) {
      out = vm->_undefined;
      return 0;
    }
    return makeExtractableValue(factory, object, out, model);
  }
  if (tag & (QorObjectBase::IntervalVar | QorObjectBase::IntervalSequenceVar | QorObjectBase::CumulFunctionExpr |
             QorObjectBase::StateFunctionExpr | QorObjectBase::PiecewiseFunction))
    throw QorKalInternal("scheduling values are not available in scripts yet", "src/script/proxies");
  throw QorKalInternal("unsupported index value", "src/script/proxies");
}

int QorKalScriptFactory::makeValue(const QorKalKorvelFactory&, const QorKalValue& value, QijHValuePtr& out,
                                   const QorRttiEnvObjectI* owner) {
  return makeLanguageValue(*this, value, out, owner, _model);
}

int QorKalScriptFactory::makeValue(const QorKalModelI& model, const QorKalValue& value, QijHValuePtr& out) {
  return makeLanguageValue(*this, value, out, nullptr, &model);
}

int QorKalScriptFactory::getElementValue(const QorKalModelI& model, const char* name, long,
                                         QijHValuePtr& out) {
  QorKalElementTable* table = QorKalScriptElementTableOf(model);
  if (!table || !table->hasElement(name)) return 2;
  QorKalValue* value = table->getValueOrNull(name);
  if (!value) return 2;
  return makeLanguageValue(*this, *value, out, nullptr, &model);
}

// ---- language values of script values ----

int QorKalScriptFactory::makeValue(const QorKalKorvelFactory& korvel, const QijHValuePtr& value, QorKalValue& out,
                                   const char* name) {
  QijVirtualMachine* vm = getVM();
  if (QorKalScriptHProxy* proxy = dynamic_cast_proxy(value)) {
    int s = proxy->makeValue(out);
    if (s == 0 || s == 1) return s;
  }
  const QorKalType* type = out.hasType() ? out.getType() : nullptr;
  QijCppProxyDesc& desc = *static_cast<QijCppProxyDesc*>(_superClass);
  if (type && type->isInt()) {
    int i = 0;
    if (desc.toCppIntStd(value, i) != QIJ_STAT_OK) return 1;
    QorKalValue v = QorKalValue::Long(i);
    v.setType(type);
    if (out.hasLocation()) v.setLocation(out.getLocation());
    out = v;
    return 0;
  }
  if (type && type->isFloat()) {
    double d = 0;
    if (desc.toCppDouble(value, d) != QIJ_STAT_OK) return 1;
    QorKalValue v = QorKalValue::Double(d);
    v.setType(type);
    if (out.hasLocation()) v.setLocation(out.getLocation());
    out = v;
    return 0;
  }
  if (type && type->isString()) {
    char* text = nullptr;
    if (desc.toCppString(value, text) != QIJ_STAT_OK) return 1;
    QorKalValue v = QorKalValue::String(korvel.symbolString(text));
    v.setType(type);
    if (out.hasLocation()) v.setLocation(out.getLocation());
    out = v;
    return 0;
  }
  if (!type) {
    int kind = value->getType();
    if (kind == QIJ_TYPE_BOOLEAN || kind == QIJ_TYPE_NUMBER) {
      double d = 0;
      if (value->toNumber(d) == QIJ_STAT_OK) {
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0) {
          out = QorKalValue::Long((long)d);
          out.setType(&QorKalType::INT);
        } else {
          out = QorKalValue::Double(d);
          out.setType(&QorKalType::FLOAT);
        }
        return 0;
      }
      vm->cleanUpException();
    } else if (kind == QIJ_TYPE_STRING) {
      QijHStringPtr s;
      if (value->toString(s) == QIJ_STAT_OK) {
        out = QorKalValue::String(korvel.symbolString(s->getStringU()));
        out.setType(&QorKalType::STRING);
        return 0;
      }
      vm->cleanUpException();
    } else if (kind == QIJ_TYPE_UNDEFINED) {
      out.setType(&QorKalType::ERROR_TYPE);
    }
  }
  if (!name) return 4;
  return desc.returnReadOnlyError(vm->makeSymbol(name));
}

int QorKalScriptFactory::toMapItem(const QijHValuePtr& value, QorKalObject& out) const {
  int kind = value->getType();
  if (kind == QIJ_TYPE_BOOLEAN || kind == QIJ_TYPE_NUMBER) {
    double d = 0;
    if (value->toNumber(d) != QIJ_STAT_OK) return 1;
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0)
      out = QorKalObject((long)d);
    else
      out = QorKalObject(d);
    return 0;
  }
  if (kind == QIJ_TYPE_STRING) {
    QijHStringPtr s;
    if (value->toString(s) != QIJ_STAT_OK) return 1;
    out = QorKalObject(_env->strDup(s->getStringU()));
    return 0;
  }
  if (QorKalScriptHProxy* proxy = dynamic_cast_proxy(value)) return proxy->toMapItem(out);
  return 2;
}

int QorKalScriptFactory::checkAssignementTo(const QijHValuePtr& value, const QorKalValue& target,
                                            const char* name) {
  if (QorKalScriptHProxy* proxy = dynamic_cast_proxy(value)) return proxy->isAssignableTo(target, name) == 1 ? 1 : 0;
  if (!target.hasType()) return 0;
  if (target.getType()->isInt()) {
    int i = 0;
    return value->toInt32Check(i) == QIJ_STAT_ERROR ? 1 : 0;
  }
  if (target.getType()->isFloat()) {
    double d = 0;
    return value->toNumber(d) == QIJ_STAT_ERROR ? 1 : 0;
  }
  return 0;
}

int QorKalScriptFactory::setElementValue(const QorKalModelI& model, const char* name, const QijHValuePtr& value) {
  QorKalModelI& m = const_cast<QorKalModelI&>(model);
  QorKalElementTable* table = QorKalScriptElementTableOf(model);
  if (!table) return 2;
  QorKalValue* current = table->getValueOrNull(name);
  if (!current) return 2;
  QorKalValue working = *current;
  if (checkAssignementTo(value, *current, name) == 1) return 1;
  if (makeValue(*_korvelFactory, value, working, name) == 1) return 1;
  table->setValue(name, working);
  m.clearElementCache(name);
  return 0;
}

int QorKalScriptFactory::initElementValue(const QorKalModelI& model, const char* name, const QijHValuePtr& value) {
  QorKalElementTable* table = QorKalScriptElementTableOf(model);
  if (!table) return 2;
  QorKalValue working = QorKalValue::Pointer(nullptr);
  if (const QorKalType* type = table->getUninitializedTypeOrNull(name)) working.setType(type);
  if (makeValue(*_korvelFactory, value, working, name) == 1) return 1;
  table->resolveOverride(name, working);
  return 0;
}

// ---- host value casts ----

QorKalScriptHProxy* QorKalScriptFactory::dynamic_cast_proxy(QijCppProxyClass* cls, const QijHValuePtr& value) {
  if (!value || value->getType() != QIJ_TYPE_NATIVE) return nullptr;
  auto* proxy = dynamic_cast<QorKalScriptHProxy*>(value.get());
  if (!proxy) return nullptr;
  if (cls && !proxy->getProxyClass()->isSubclassOf(cls)) return nullptr;
  return proxy;
}

QorKalScriptHProxy* QorKalScriptFactory::dynamic_cast_proxy(const QijHValuePtr& value) const {
  return dynamic_cast_proxy(_superClass, value);
}

void QorKalScriptFactory::setAttachedElementObject(QorKalElementI* element, QijHValuePtr& value) {
  if (QorKalScriptHProxy* proxy = dynamic_cast_proxy(value)) proxy->setAttachedElement(element);
}

bool QorKalScriptFactory::hasAttachedElementObject(const QijHValuePtr& value) const {
  QorKalScriptHProxy* proxy = dynamic_cast_proxy(value);
  return proxy && proxy->getAttachedElement();
}

QorKalElementI* QorKalScriptFactory::getAttachedElementObject(const QijHValuePtr& value) const {
  QorKalScriptHProxy* proxy = dynamic_cast_proxy(value);
  if (!proxy) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return proxy->getAttachedElement();
}

bool QorKalScriptFactory::IsTypeOf(const char* typeName, const QijHValuePtr& value) {
  if (!typeName || !value) return false;
  QijHStringPtr t;
  value->getTypeOf(t);
  return t && std::strcmp(t->getStringU(), typeName) == 0;
}

int QorKalScriptFactory::ReturnError(QijVirtualMachine* vm, const QijHSymbolPtr& symbol,
                                     const QorKalMessages::Key& key, const char** args, int argCount,
                                     QijValueArray* values) {
  try {
    if (!values) values = new QijValueArray(0);
    QijMessage* message = QorKalNewQijMessage(vm, key, args, argCount);
    vm->setError(new QijRuntimeError(vm, symbol, message, values));
  } catch (const std::bad_alloc&) {
    throw QorMemoryException();
  }
  return 1;
}

// ---- property caches ----

QorKalPropertyCache* QorKalScriptFactory::NewPropertyCache(QorEnvI* env, int capacity, QijHValue* owner) {
  CacheList* list = GetPropertyCache(env);
  if (!list && env && !env->isEnding()) {
    list = new CacheList();
    cacheLists()[env] = list;
  }
  auto* cache = new QorKalPropertyCache(env, capacity);
  if (list) list->table[cache] = CacheList::Element{owner, false};
  return cache;
}

void QorKalScriptFactory::DeletePropertyCache(QorEnvI* env, QorKalPropertyCache* cache) {
  if (!cache) return;
  auto found = cacheLists().find(env);
  CacheList* list = found == cacheLists().end() ? nullptr : found->second;
  auto it = list ? list->table.find(cache) : CacheList::Table::iterator();
  if (!list || it == list->table.end()) {
    disposeCache(cache);
    return;
  }
  if (it->second.deleted) return;
  if (list->sweeping) {
    it->second.deleted = true;
    return;
  }
  list->table.erase(it);
  disposeCache(cache);
}

void QorKalScriptFactory::CleanPropertyCache(QorKalPropertyCache* cache) {
  if (!cache) return;
  if (cache->hasArrays()) cache->clear();
  DeletePropertyCache(cache->getEnv(), cache);
}

void QorKalScriptFactory::RemoveCache(QorEnvI* env) {
  auto it = cacheLists().find(env);
  if (it == cacheLists().end()) return;
  // What is left are the shared caches of model values, whose values are gone by now.
  for (auto& entry : it->second->table) disposeCache(entry.first);
  delete it->second;
  cacheLists().erase(it);
}

void QorKalScriptFactory::ClearAllCaches(QorEnvI* env) {
  CacheList* list = GetPropertyCache(env);
  if (!list) return;
  list->sweeping = true;
  // Releasing a value may destroy host values whose caches are in this very
  // table: those are only marked here and disposed of in the second pass.
  std::vector<QorKalPropertyCache*> caches;
  for (auto& entry : list->table) caches.push_back(entry.first);
  for (QorKalPropertyCache* cache : caches) {
    auto it = list->table.find(cache);
    if (it == list->table.end() || it->second.deleted) continue;
    if (cache->hasArrays()) cache->clear();
  }
  for (auto it = list->table.begin(); it != list->table.end();) {
    if (it->second.deleted) {
      disposeCache(it->first);
      it = list->table.erase(it);
    } else {
      ++it;
    }
  }
  list->sweeping = false;
}

QorKalPropertyCache* QorKalScriptFactory::getKalModelPropertyCache(QorEnvI* env, int capacity,
                                                                   const QorKalModelI& model, QijHValue* owner) {
  if (!_modelCaches) _modelCaches = new std::map<const QorKalModelI*, QorKalPropertyCache*>();
  auto it = _modelCaches->find(&model);
  if (it != _modelCaches->end()) return it->second;
  QorKalPropertyCache* cache = NewPropertyCache(env, capacity, owner);
  (*_modelCaches)[&model] = cache;
  return cache;
}

void QorKalScriptFactory::removeKalModelFromPropertyCache(const QorKalModelI& model) {
  if (!_modelCaches) return;
  auto it = _modelCaches->find(&model);
  if (it == _modelCaches->end()) return;
  // Values of the ended model may still point at the cache: empty it, and let
  // the registry dispose of it with the environment.
  if (it->second->hasArrays()) it->second->clear();
  _modelCaches->erase(it);
}

// ---- files ----

const char* QorKalScriptFactory::resolvePath(const char* path) {
  return getKalModel()->resolvePath(path);
}

const char* QorKalScriptFactory::buildNewPath(const char* path) {
  return QorKalBuildSourceName(_env, path, const_cast<QorKalModelI*>(getKalModel())->getSourceName());
}
