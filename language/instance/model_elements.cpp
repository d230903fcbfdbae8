// Elements, data sources, names and settings of a model instance, and its
// registry of custom data handlers.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/custom_data_handler.h"
#include "language/instance/tables/table_dll.h"
#include "language/instance/tables/table_handler.h"
#include "language/instance/tables/table_host.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/instance/zero_data_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/scoped_imbue.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/env/symbol.h"
#include "src/data/loader.h"

using ElementCache = QorStringHashTable<QorKalElementTableElementI*>;
using HandlerRegistry = QorStringHashTable<QorKalCustomDataHandlerI*>;

// ---------------------------------------------------------------- element cache

QorKalSolutionGetterI* QorKalModelI::getDefaultSolutionGetter() {
  if (!_defaultSolutionGetter) _defaultSolutionGetter = newDefaultSolutionGetter();
  return _defaultSolutionGetter;
}

QorKalSolutionGetterI* QorKalModelI::getCurrentSolutionGetter() {
  QorKalSolutionGetterI* fallback = getDefaultSolutionGetter();
  return _currentSolutionGetter ? _currentSolutionGetter : fallback;
}

QorKalElementTableElementI* QorKalModelI::getElementWithoutLoad(const char* name) {
  auto* cache = static_cast<ElementCache*>(_elementCache);
  if (cache && cache->hasBuckets())
    if (auto* entry = cache->lookup(name)) return entry->value;
  QorKalSolutionGetterI* getter = getCurrentSolutionGetter();
  QorKalElementTableElementI* element = getElementTable()->makeElement(name, getter);
  if (!cache) {
    cache = new (getEnv()) ElementCache(getEnv()->getGeneralAllocator(), 31, false);
    _elementCache = cache;
  }
  cache->addWithoutCheck(element->getName(), element);
  return element;
}

QorKalElementTableElementI* QorKalModelI::getElement(const char* name) {
  load(0);
  return getElementWithoutLoad(name);
}

bool QorKalModelI::hasElement(const char* name) { return getElementTable()->hasElement(name); }

QorKalElementTableIterator* QorKalModelI::makeElementIterator(long owning) {
  if (!_elementTable) return nullptr;
  return _elementTable->makeElementIterator(owning != 0, getCurrentSolutionGetter());
}

const std::vector<const char*>* QorKalModelI::getElementNamesInPostProcessing() const {
  return _elementTable ? &_elementTable->getPostProcessingNames() : nullptr;
}

void QorKalModelI::clearElementCache(const char* name) {
  auto* cache = static_cast<ElementCache*>(_elementCache);
  if (!cache || !cache->hasBuckets() || !name) return;
  auto* entry = cache->lookup(name);
  if (!entry) return;
  QorKalElementTableElementI* element = entry->value;
  cache->remove(entry->key);
  delete element;
}

void QorKalModelI::clearElementCache(long flag) {
  if (auto* cache = static_cast<ElementCache*>(_elementCache)) {
    for (ElementCache::Iterator it(*cache); it.ok(); ++it) delete it.getValue();
    cache->clear();
  }
  if (_elementTable) {
    _elementTable->refreshDecisionVariableValues();
    if (flag) _elementTable->resetPostProcessing();
  }
  clearCustomDataHandlerRegistry();
  initCustomDataHandlerRegistry();
  if (_loader) _loader->getFactory().clearModelEvaluator();
}

void QorKalModelI::endElement(const char* name) {
  getElementTable()->endElement(name);
  clearElementCache(name);
  if (_settings->isMemoryEmphasis()) clearAllCaches();
}

void QorKalModelI::loadDataOnly() {
  load(1);
  _loaded = true;
}

// ---------------------------------------------------------------- data sources

void QorKalModelI::addDataSource(QorKalDataSourceI* source) {
  if (!source) return;
  for (QorKalDataSourceI* present : _dataSources)
    if (present == source) {
      const char* name = source->getDataSourceName();
      getErrorHandler()->warning(
          QorKalMessageImpl(QorKalMessages::MODEL_DUPLICATE_DATA_SOURCE, name ? name : "?"),
          QorKalLocationI::UNKNOWN);
      return;
    }
  _dataSources.push_back(source);
}

void QorKalModelI::setZeroDataSource() {
  _dataSources.clear();
  if (!_zeroDataSource) _zeroDataSource = new (getEnv()) ZeroDataSource(getEnv(), this);
  addDataSource(_zeroDataSource);
}

void ZeroDataSource::read() const {
  auto* loader = dynamic_cast<QorKalDataElementLoader*>(&getDataHandler());
  if (!loader) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalElementTable::NameList names;
  loader->getElementTable().getExternalElementNames(names);
  for (const char* name : names)
    if (QorKalElementI* element = loader->getElement(name)) loader->setElement(*element);
}

// ---------------------------------------------------------------- names and paths

void QorKalModelI::setName(const char* name) {
  _name = name ? getEnv()->makeSymbol(name)->getName() : nullptr;
  _textIdentity = nullptr;
}

void QorKalModelI::setPath(const char* path) { _path = path ? getEnv()->makeSymbol(path)->getName() : nullptr; }

const char* QorKalModelI::getName() const { return _name ? _name : _definition->getName(); }

const char* QorKalModelI::getSourceName() const {
  const QorKalModelSourceI* source = _definition->getModelSource();
  return source ? source->getName() : nullptr;
}

const char* QorKalModelI::toString() {
  if (_textIdentity) return _textIdentity;
  std::ostringstream out;
  {
    QorKalScopedImbue imbue(out, "C");
    const char* name = getName();
    out << (name ? name : "QorKalModel") << "-" << static_cast<const void*>(this);
  }
  _textIdentity = getEnv()->makeSymbol(out.str().c_str())->getName();
  return _textIdentity;
}

const char* QorKalModelI::resolvePath(const char* path) const {
  QorKalResourceResolverI* resolver = _settings->getResourceResolver();
  const char* resolved = resolver ? resolver->resolvePath(getSourceName(), path) : nullptr;
  if (!resolved) throw QorWrongUsage("Failed to resolve path");
  return resolved;
}

std::istream* QorKalModelI::resolveStream(const char* path) const {
  QorKalResourceResolverI* resolver = _settings->getResourceResolver();
  std::istream* stream = resolver ? resolver->resolveStream(getSourceName(), path) : nullptr;
  if (!stream) throw QorWrongUsage("Failed to resolve stream");
  return stream;
}

void QorKalModelI::setSettings(QorKalSettingsI* settings) {
  if (!settings) return;
  settings->incrementRefCount();
  if (_settings) _settings->decrementRefCount();
  _settings = settings;
  if (!_mainConstructed) {
    getEnv()->removeDestroyable(this);
    getEnv()->addDestroyable(this);
  }
}

bool QorKalModelI::isRunOnServer() { return QorKalIsRunOnServer() != 0; }

// ---------------------------------------------------------------- custom data handlers

void QorKalModelI::initCustomDataHandlerRegistry() {
  _customDataHandlers = new (getEnv()) HandlerRegistry(getEnv()->getGeneralAllocator(), 31);
}

void QorKalModelI::clearCustomDataHandlerRegistry() {
  clearTableHandlerRegistry();
  delete static_cast<HandlerRegistry*>(_customDataHandlers);
  _customDataHandlers = nullptr;
}

void QorKalModelI::registerCustomDataHandler(const char* name, QorKalCustomDataHandlerI* handler) {
  if (!_customDataHandlers) initCustomDataHandlerRegistry();
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  const char* key = getEnv()->makeSymbol(name)->getName();
  if (registry->contains(key)) throw QorKalExceptionImpl(QorKalMessages::MODEL_CUSTOM_HANDLER_EXISTS, name);
  registry->addWithoutCheck(key, handler);
  handler->setName(key);
}

void QorKalModelI::unregisterCustomDataHandler(const char* name) {
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  if (!registry) return;
  const char* key = getEnv()->makeSymbol(name)->getName();
  auto* entry = registry->lookup(key);
  if (!entry) throw QorKalExceptionImpl(QorKalMessages::MODEL_CUSTOM_HANDLER_NOT_FOUND, name);
  QorKalCustomDataHandlerI* handler = entry->value;
  registry->remove(key);
  handler->setName(nullptr);
}

// Only plain names (letters, digits, underscores) are searched as plug-in libraries.
static bool IsPlainHandlerName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return false;
  return true;
}

bool QorKalModelI::hasCustomDataHandler(const char* name) const {
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  if (registry && registry->contains(name)) return true;
  if (!IsPlainHandlerName(name)) return false;
  std::string library = std::string("kaltab") + name + "2212";
  std::string symbol = std::string(name) + "construct";
  std::unique_ptr<QorKalDll> dll;
  try {
    dll = std::make_unique<QorKalDll>(library);
  } catch (...) {
    return false;
  }
  void* entry = nullptr;
  if (!dll->lookupSymbol(symbol, entry) || !entry) return false;
  const_cast<QorKalModelI*>(this)->addTableHandler(name, entry, dll.release());
  registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  return registry && registry->contains(name);
}

QorKalCustomDataHandlerI* QorKalModelI::getCustomDataHandler(const char* name) const {
  hasCustomDataHandler(name);
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  auto* entry = registry ? registry->lookup(name) : nullptr;
  if (!entry) throw QorKalExceptionImpl(QorKalMessages::MODEL_CUSTOM_HANDLER_NOT_FOUND, name ? name : "");
  return entry->value;
}

void QorKalModelI::getCustomDataHandlerIds(std::vector<const char*>& names) const {
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  if (!registry) return;
  for (HandlerRegistry::Iterator it(*registry); it.ok(); ++it) names.push_back(it.getKey());
}

// Constructs a table handler over the entry function and registers it; on
// failure the entry and what was made for it are released.
void QorKalModelI::addTableHandler(const char* name, void* entry, QorKalDll* library) {
  if (!_customDataHandlers) initCustomDataHandlerRegistry();
  auto* pair = new QorKalTableHandlerEntry();
  pair->library = library;
  _tableHandlers.push_back(pair);
  try {
    auto* handler = new (getEnv())
        QorKalTableDataHandlerI(getEnv(), this, reinterpret_cast<QorKalTableConstructFunction>(entry));
    pair->handler = handler;
    registerCustomDataHandler(name, handler);
  } catch (...) {
    _tableHandlers.pop_back();
    delete pair;
    throw;
  }
}

void QorKalModelI::initTableHandlerRegistry() {
  bool jdbc = true, csv = true;
  const char* variable = std::getenv("QOR_TABLE_HANDLERS");
  if (variable && *variable) {
    if (std::strcmp(variable, "off") == 0) {
      jdbc = csv = false;
    } else {
      QorKalTable::Arguments items(variable, ';', '%');
      std::vector<std::pair<std::string, std::string>> byName;
      for (const auto& [name, value] : items.getValues()) byName.emplace_back(name, value);
      for (auto& [name, value] : byName) {
        if (value == "off" && (name == "JDBC" || name == "CSV")) {
          (name == "JDBC" ? jdbc : csv) = false;
          continue;
        }
        auto dll = std::make_unique<QorKalDll>(value);
        std::string symbol = name + "construct";
        void* entry = nullptr;
        if (!dll->lookupSymbol(symbol, entry) || !entry) {
          std::string message = symbol + " not found in " + value;
          throw QorWrongUsage(message.c_str(), 1);
        }
        addTableHandler(name.c_str(), entry, dll.release());
      }
    }
  }
  if (jdbc) addTableHandler("JDBC", reinterpret_cast<void*>(&QorKalJDBCconstruct), nullptr);
  if (csv) addTableHandler("CSV", reinterpret_cast<void*>(&QorKalCSVconstruct), nullptr);
}

void QorKalModelI::clearTableHandlerRegistry() {
  auto* registry = static_cast<HandlerRegistry*>(_customDataHandlers);
  while (!_tableHandlers.empty()) {
    QorKalTableHandlerEntry* pair = _tableHandlers.back();
    _tableHandlers.pop_back();
    // A deleted handler must not stay reachable under its name.
    if (registry && pair->handler && pair->handler->getName()) {
      auto* entry = registry->lookup(pair->handler->getName());
      if (entry && entry->value == pair->handler) registry->remove(entry->key);
    }
    delete pair;
  }
}
