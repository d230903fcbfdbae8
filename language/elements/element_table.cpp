#include "language/elements/element_table.h"

#include <cmath>
#include <ostream>
#include <string_view>

#include "language/arrays/dexpr_map_light.h"
#include "language/arrays/end_collection.h"
#include "language/arrays/map.h"
#include "language/elements/element_view.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/elements/model_definition.h"
#include "language/elements/map_helper.h"
#include "language/types/refcount.h"
#include "language/printer/printer.h"
#include "language/printer/profiler.h"
#include "language/run/settings.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"

using Keys = QorKalMessages;

QorKalElementTable::ElementUndefined::ElementUndefined(const char* name)
    : QorKalExceptionImpl(Keys::ELEMENT_UNDEFINED, name) {}
QorKalElementTable::ElementNotEvaluable::ElementNotEvaluable(const char* name, const char* typeName)
    : QorKalExceptionImpl(Keys::ELEMENT_NOT_EVALUABLE, name, typeName ? typeName : "?") {}
QorKalElementTable::ElementUnresolved::ElementUnresolved(const char* name)
    : QorKalExceptionImpl(Keys::ELEMENT_UNRESOLVED, name) {}
QorKalElementTable::ElementCircularDependency::ElementCircularDependency(const char* name)
    : QorKalExceptionImpl(Keys::ELEMENT_CIRCULAR_DEPENDENCY, name) {}
QorKalElementTable::ElementAlreadyResolved::ElementAlreadyResolved(const char* name)
    : QorKalExceptionImpl(Keys::ELEMENT_ALREADY_RESOLVED, name) {}

// Runs one initialiser under the error handler's protection.
class QorKalElementTable::MyInitAction : public QorKalErrorHandlerI::TryCatchAction {
public:
  MyInitAction(QorKalElementTable& table, const char* name, bool profilingDone, QorKalInitializer* init)
      : TryCatchAction(table.getEnv()),
        _table(table),
        _name(name),
        _profilingDone(profilingDone),
        _initializer(init),
        _location(&QorKalLocationI::UNKNOWN) {}
  ~MyInitAction() override = default;

  void doTry() override {
    _location = &_initializer->getLocation();
    if (!_profilingDone) _table._settings.enterProfilerInit(_name);
    QorKalInitializer* init = _initializer;
    _initializer = nullptr;  // store takes it over, also when it throws
    try {
      _table.store(_name, init);
    } catch (...) {
      if (_table._keptPostProcessing.count(_name) == 0) delete init;
      throw;
    }
    auto found = _table._values.find(_name);
    if (found != _table._values.end() && found->second.hasLocation()) _location = found->second.getLocation();
  }

  void doFinally(QorKalErrorHandlerI& handler) override {
    if (isCaught()) {
      handler.error(QorKalMessageImpl(Keys::ELEMENT_INIT_FAIL, _name), *_location);
      delete _initializer;
      _initializer = nullptr;
    }
    if (!_profilingDone) {
      _table._settings.setProfilerLocation(*_location);
      _table._settings.exitProfilerInit(_name);
    }
  }

  const QorKalLocationI& getLocation() const override { return *_location; }

private:
  QorKalElementTable& _table;
  const char* _name;
  bool _profilingDone;
  QorKalInitializer* _initializer;
  const QorKalLocationI* _location;
};

QorKalElementTable::QorKalElementTable(QorKalErrorHandlerI& handler, QorKalSettingsI const& settings)
    : QorEnvObjectI(handler.getEnv()), _handler(handler), _settings(settings) {}

QorKalElementTable::~QorKalElementTable() {
  for (auto& [name, init] : _pending) delete init;
  for (auto& [name, init] : _keptPostProcessing) delete init;
  if (_references) {
    for (QorRttiEnvObjectI* object : *_references) {
      if (QorEndCollectionCallbackI::HasInstance(_env))
        QorEndCollectionCallbackI::GetInstance(_env)->endCollection(object);
    }
    delete _references;
  }
}

const char* QorKalElementTable::intern(const char* name) const { return QorKalMakeSymbol(_env, name); }

void QorKalElementTable::doResolve(const char* name, QorKalInitializer* initializer, bool unresolvedExternal,
                                   bool internalData, bool postProcessing) {
  name = intern(name);
  if (!_pending.emplace(name, initializer).second) delete initializer;  // the first one stays
  if (unresolvedExternal) _unresolvedExternals.insert(name);
  if (postProcessing) _postProcessingNames.push_back(name);
  if (internalData) _internalData.insert(name);
}

void QorKalElementTable::resolve(const char* name, QorKalInitializer* initializer, bool isInternalData,
                                 bool isPostProcessing) {
  doResolve(name, initializer, false, isInternalData, isPostProcessing);
}

void QorKalElementTable::unresolvedExternal(const char* name, QorKalInitializer* initializer) {
  doResolve(name, initializer, true, false, false);
  _externalNames.push_back(name);
}

QorKalValue* QorKalElementTable::getLocalValueOrNull(const char* name) {
  name = intern(name);
  auto found = _values.find(name);
  if (found != _values.end()) return &found->second;
  checkEnded(name);
  if (_unresolvedExternals.count(name)) throw ElementUnresolved(name);
  if (!initialize(name, false)) return nullptr;
  found = _values.find(name);
  return found == _values.end() ? nullptr : &found->second;
}

QorKalValue* QorKalElementTable::getBuilderValueOrNull(const char* name) {
  for (QorKalElementTable* table = this; table; table = table->_parent) {
    if (QorKalValue* value = table->getLocalValueOrNull(name)) return value;
  }
  return nullptr;
}

// Arrays of decision expressions make their items on demand inside the model
// builder; code outside it reads every item from an array of the stored kind.
QorKalValue* QorKalElementTable::getValueOrNull(const char* name) {
  QorKalValue* value = getBuilderValueOrNull(name);
  if (!value || value->getTag() != QorKalValue::POINTER || !value->getPointer()) return value;
  auto* object = static_cast<QorRttiEnvObjectI*>(value->getPointer());
  if (!object->isType(QorExprMapLightBaseI::GetTypeInfo())) return value;
  QorKalValue full = QorKalValue::Pointer(static_cast<QorExprMapLightBaseI*>(object)->getFullMap());
  if (value->hasType()) full.setType(value->getType());
  if (value->hasLocation()) full.setLocation(value->getLocation());
  QorKalValue& slot = _outside[intern(name)];
  slot = full;
  return &slot;
}

QorKalValue& QorKalElementTable::getValue(const char* name) {
  QorKalValue* value = getValueOrNull(name);
  if (!value) {
    // Asked for while its own initialiser runs: name the cycle, not a missing element.
    if (_initializing.count(intern(name))) throw ElementCircularDependency(name);
    throw ElementUndefined(name);
  }
  return *value;
}

QorKalValue* QorKalElementTable::getExternalOrNull(const char* name) {
  name = intern(name);
  if (!_unresolvedExternals.count(name)) return nullptr;
  auto found = _values.find(name);
  if (found != _values.end()) return &found->second;
  _settings.enterProfilerInit(name);
  if (!initialize(name, true)) return nullptr;
  found = _values.find(name);
  return found == _values.end() ? nullptr : &found->second;
}

QorKalValue& QorKalElementTable::getExternalValue(const char* name) {
  if (QorKalValue* value = getExternalOrNull(name)) return *value;
  if (getLocalValueOrNull(name)) throw ElementAlreadyResolved(name);
  throw ElementUndefined(name);
}

QorKalValue& QorKalElementTable::getOverrideValue(const char* name) {
  if (QorKalValue* value = getExternalOrNull(name)) return *value;
  if (QorKalValue* value = getLocalValueOrNull(name)) return *value;
  throw ElementUndefined(name);
}

QorKalElementTableElementI* QorKalElementTable::makeElement(const char* name,
                                                           QorKalSolutionGetterI* solutionGetter) {
  QorKalValue& value = getValue(name);
  return new (_env) QorKalElementTableElementI(_env, intern(name), value, *this, solutionGetter);
}

QorKalElementTableElementI* QorKalElementTable::makeElementOrData(const char* name) {
  QorKalValue* value = getExternalOrNull(name);
  if (!value) value = &getValue(name);
  return new (_env) QorKalElementTableElementI(_env, intern(name), *value, *this, nullptr);
}

QorKalElementTableIterator* QorKalElementTable::makeElementIterator(bool ownsElements,
                                                                  QorKalSolutionGetterI* solutionGetter) {
  return new (_env) QorKalElementTableIterator(_env, *this, ownsElements, solutionGetter);
}

bool QorKalElementTable::hasElement(const char* name) const {
  if (IsHidden(name)) return false;
  for (const QorKalElementTable* table = this; table; table = table->_parent) {
    const char* key = table->intern(name);
    if (table->_values.count(key) || table->_pending.count(key)) return true;
  }
  return false;
}

bool QorKalElementTable::isInitialized(const char* name) const { return _values.count(intern(name)) != 0; }

const QorKalType* QorKalElementTable::getInitializedTypeOrNull(const char* name) const {
  auto found = _values.find(intern(name));
  return found == _values.end() || !found->second.hasType() ? nullptr : found->second.getType();
}

const QorKalType* QorKalElementTable::getUninitializedTypeOrNull(const char* name) const {
  auto found = _pending.find(intern(name));
  return found == _pending.end() ? nullptr : found->second->getType();
}

bool QorKalElementTable::isExternalData(const char* name) const {
  name = intern(name);
  return _resolvedExternals.count(name) || _unresolvedExternals.count(name);
}

bool QorKalElementTable::isInternalData(const char* name) const { return _internalData.count(intern(name)) != 0; }

bool QorKalElementTable::isPostProcessing(const char* name) const {
  for (const char* p : _postProcessingNames) {
    if (p == name || (p && name && std::string_view(p) == name)) return true;
  }
  return false;
}

bool QorKalElementTable::isEnded(const char* name) const { return _ended.count(intern(name)) != 0; }

void QorKalElementTable::getExternalElementNames(NameList& list) const {
  list.insert(list.end(), _externalNames.begin(), _externalNames.end());
}

void QorKalElementTable::getElementOrder(NameList& list) const {
  for (const char* name : _elementOrder) {
    if (!IsHidden(name) && !_ended.count(name)) list.push_back(name);
  }
}

void QorKalElementTable::getElementNames(NameSet& names, bool valuedOnly) const {
  for (auto& entry : _values)
    if (!IsHidden(entry.first)) names.insert(entry.first);
  if (!valuedOnly) {
    for (auto& entry : _pending)
      if (!IsHidden(entry.first)) names.insert(entry.first);
  }
  if (_parent) {
    NameSet parentNames;
    _parent->getElementNames(parentNames, valuedOnly);
    for (const char* name : parentNames) names.insert(intern(name));
  }
}

void QorKalElementTable::countReference(const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER || !value.getPointer() || !value.hasType()) return;
  const QorKalType* type = value.getType();
  // Shared collections and tuple schemas are counted by the environment's
  // collection callback; the table's reference is given back by endValue.
  if (type->isSet() || type->isRange() || type->isSchema()) {
    if (QorEndCollectionCallbackI::HasInstance(_env)) {
      auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
      QorEndCollectionCallbackI::GetInstance(_env)->shareCollection(object);
    }
    return;
  }
}

void QorKalElementTable::insertValue(const char* name, const QorKalValue& given) {
  QorKalValue value = given;
  // Only values typed as arrays or sets hold objects of the run-time type scheme here.
  const QorKalType* type = value.hasType() ? value.getType() : nullptr;
  bool arrayOrSet = type && (type->isArray() || type->isSet() || type->isRange());
  auto* object = arrayOrSet && value.getTag() == QorKalValue::POINTER
                     ? static_cast<QorRttiEnvObjectI*>(value.getPointer())
                     : nullptr;
  // A view of an array is stored as the array behind it.
  if (object && type->isArray() && object->isType(QorKalMapHelper::AbsoluteAccessI::GetTypeInfo())) {
    auto* view = static_cast<QorKalMapHelper::AbsoluteAccessI*>(object);
    value = QorKalValue::Pointer(view->getMap());
    if (given.hasType()) value.setType(given.getType());
    if (given.hasLocation()) value.setLocation(given.getLocation());
    if (view->getEnv()->getRefCountManager() && QorKalRefCountManager::GetInstance(view->getEnv())->getCounterOrNull(*view))
      QorKalRefCountManager::Decrement(*view);
    object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  }
  // An unnamed collection takes the element's name.
  if (object && !type->isArray() && object->isType(QorDiscreteDataCollectionI::GetTypeInfo())) {
    auto* collection = static_cast<QorDiscreteDataCollectionI*>(object);
    if (!collection->getName() && name && !IsHidden(name)) collection->setName(name);
  }
  if (_values.emplace(name, value).second) countReference(value);
}

void QorKalElementTable::replaceValue(const char* name, const QorKalValue& value) {
  _values.erase(name);
  insertValue(name, value);
}

void QorKalElementTable::store(const char* name, QorKalInitializer* initializer) {
  QorKalValue value = initializer->initialize();
  if (isPostProcessing(name)) {
    _keptPostProcessing.emplace(name, initializer);
  } else {
    delete initializer;
  }
  insertValue(name, value);
  _elementOrder.push_back(name);
}

bool QorKalElementTable::initialize(const char* name, bool profilingDone) {
  name = intern(name);
  auto found = _pending.find(name);
  if (found == _pending.end()) return false;
  QorKalInitializer* init = found->second;
  if (init->isInitializing()) throw ElementCircularDependency(name);
  _pending.erase(found);
  _initializing.insert(name);
  bool ok;
  try {
    // The protected call owns the action and deletes it.
    ok = _handler.tryCatch(new (_env) MyInitAction(*this, name, profilingDone, init));
  } catch (...) {
    _initializing.erase(name);
    throw;
  }
  _initializing.erase(name);
  return ok;
}

static std::string TypeNameOf(const QorKalValue& value) {
  if (!value.hasType()) return "?";
  const QorKalType* type = value.getType();
  if (type->getName()) return type->getName();
  return type->getId() ? type->getId() : "?";
}

void QorKalElementTable::setValue(const char* name, QorKalValue& value) {
  name = intern(name);
  auto found = _values.find(name);
  if (found == _values.end()) {
    _elementOrder.push_back(name);
    insertValue(name, value);
    return;
  }
  QorKalValue& stored = found->second;
  int32_t oldKind = stored.getTag(), newKind = value.getTag();
  if (oldKind == newKind && oldKind != QorKalValue::POINTER) {
    stored = value;
    return;
  }
  bool assignable = stored.hasType() && value.hasType() && stored.getType()->isAssignableFrom(*value.getType());
  auto refuse = [&] {
    throw QorKalExceptionImpl(Keys::SCRIPTING_ASSIGN_TYPE, TypeNameOf(stored), TypeNameOf(value), name);
  };
  bool bothPointers = oldKind == QorKalValue::POINTER && newKind == QorKalValue::POINTER;
  if (assignable && !bothPointers) {
    replaceValue(name, value);
    return;
  }
  if (!assignable) {
    if (oldKind == QorKalValue::LONG) {
      if (newKind == QorKalValue::DOUBLE) {
        double d = value.getDouble();
        if (std::floor(d) != d) refuse();
        QorKalValue converted = QorKalValue::Long(static_cast<long>(d));
        converted.setType(stored.hasType() ? stored.getType() : nullptr);  // an integer stays an integer
        converted.setLocation(value.hasLocation() ? value.getLocation() : nullptr);
        value = converted;
        replaceValue(name, value);
        return;
      }
      if (newKind == QorKalValue::LONG) {
        replaceValue(name, value);
        return;
      }
      refuse();
    }
    if (oldKind != newKind) refuse();
    if (!bothPointers) {
      replaceValue(name, value);
      return;
    }
  }
  if (stored.getPointer() == value.getPointer()) {
    replaceValue(name, value);
    endValue(name, value);
    return;
  }
  if (stored.hasType() && stored.getType()->isSet() && stored.getPointer()) {
    auto* collection = static_cast<QorDiscreteDataCollectionI*>(stored.getPointer());
    if (collection->getLockCount() > 0) throw QorKalExceptionImpl(Keys::ELEMENT_IMMUTABLE, name);
  }
  endValue(name, stored);
  replaceValue(name, value);
}

void QorKalElementTable::resolveExternal(const char* name, const QorKalValue& value) {
  name = intern(name);
  _unresolvedExternals.erase(name);
  _resolvedExternals.insert(name);
  QorKalValue copy = value;
  setValue(name, copy);
  _settings.setProfilerLocation(value.hasLocation() ? *value.getLocation() : QorKalLocationI::UNKNOWN);
  _settings.exitProfilerInit(name);
}

void QorKalElementTable::resolveExternal(const QorKalElementTableElementI& element) {
  const char* name = element.getName();
  QorKalValue& external = getExternalValue(name);
  QorKalValue copy = element.getInternalValue();
  copy.setLocation(external.hasLocation() ? external.getLocation() : nullptr);
  resolveExternal(name, copy);
}

void QorKalElementTable::resolveOverride(const char* name, const QorKalValue& value) {
  name = intern(name);
  QorKalValue& current = getOverrideValue(name);
  QorKalValue copy = value;
  copy.setLocation(current.hasLocation() ? current.getLocation() : nullptr);
  if (_unresolvedExternals.erase(name)) _resolvedExternals.insert(name);
  setValue(name, copy);
}

void QorKalElementTable::resolveOverride(const QorKalElementTableElementI& element) {
  resolveOverride(element.getName(), element.getInternalValue());
}

void QorKalElementTable::forceUsage(bool includePostProcessing) {
  if (_pending.empty()) return;
  _settings.enterProfilerSection(QorKalProfilerI::FORCE_USAGE, nullptr);
  try {
    std::vector<const char*> names;
    for (auto& entry : _pending)
      if (includePostProcessing || !isPostProcessing(entry.first)) names.push_back(entry.first);
    for (const char* name : names) initialize(name, false);
  } catch (...) {
    _settings.exitProfilerSection(QorKalProfilerI::FORCE_USAGE);
    throw;
  }
  _settings.exitProfilerSection(QorKalProfilerI::FORCE_USAGE);
}

void QorKalElementTable::forceUsagePostProcessing(bool includePostProcessing) {
  _settings.enterProfilerSection(QorKalProfilerI::FORCE_USAGE, nullptr);
  try {
    if (includePostProcessing) {
      std::vector<const char*> names;
      for (auto& entry : _pending)
        if (isPostProcessing(entry.first)) names.push_back(entry.first);
      for (const char* name : names) initialize(name, false);
    }
  } catch (...) {
    _settings.exitProfilerSection(QorKalProfilerI::FORCE_USAGE);
    throw;
  }
  _settings.exitProfilerSection(QorKalProfilerI::FORCE_USAGE);
}

void QorKalElementTable::errorUnresolvedExternals() {
  for (const char* name : _unresolvedExternals) {
    auto found = _pending.find(name);
    const QorKalLocationI& where = found != _pending.end() ? found->second->getLocation() : QorKalLocationI::UNKNOWN;
    _handler.error(QorKalMessageImpl(Keys::ELEMENT_UNRESOLVED_EXTERNAL, name), where);
  }
}

void QorKalElementTable::warnNeverUsed(bool skipPostProcessing) {
  for (auto& [name, init] : _pending) {
    if (skipPostProcessing && isPostProcessing(name)) continue;
    _handler.warning(QorKalMessageImpl(Keys::ELEMENT_NEVER_USED, name), init->getLocation());
  }
}

void QorKalElementTable::checkEnded(const char* name) const {
  name = intern(name);
  if (_ended.count(name)) throw QorKalExceptionImpl(Keys::ELEMENT_ENDED, name);
}

void QorKalElementTable::checkUnresolved(const char* name) const {
  name = intern(name);
  if (_unresolvedExternals.count(name)) throw ElementUnresolved(name);
}

void QorKalElementTable::addReference(QorRttiEnvObjectI* object) {
  if (!_references) _references = new std::vector<QorRttiEnvObjectI*>();
  _references->push_back(object);
  if (QorEndCollectionCallbackI::HasInstance(_env))
    QorEndCollectionCallbackI::GetInstance(_env)->shareCollection(object);
}

bool QorKalElementTable::hasDecisionVariableValue(const char* name) const {
  return _solutionValues.count(intern(name)) != 0;
}

std::ostream& QorKalElementTable::printOn(std::ostream& out) const {
  QorKalPrinterI* printer = new (_env) QorKalPrinterI(_env);
  printer->registerPrinters();
  out << "ELEMENTS" << std::endl;
  for (auto& [name, value] : _values) {
    out << name << " " << TypeNameOf(value) << " = ";
    const QorKalType* type = value.hasType() ? value.getType() : nullptr;
    if (type && (type->isArray() || type->isSet() || type->isRange() || type->isTuple())) {
      if (value.getTag() == QorKalValue::POINTER && value.getPointer())
        printer->printOther(out, static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
      out << " ";
    } else if (type && type->isTemplate()) {
      out << " TEMPLATE ";
      value.printOn(out);
      out << " ";
    } else {
      out << " ";
    }
    value.printOn(out);
    out << std::endl;
  }
  out << "UNINITIALIZED" << std::endl;
  for (auto& entry : _pending) out << entry.first << std::endl;
  if (!_unresolvedExternals.empty()) {
    out << "EXTERNALS" << std::endl;
    for (const char* name : _unresolvedExternals) out << name << std::endl;
  }
  delete printer;
  return out;
}

std::ostream& operator<<(std::ostream& out, const QorKalElementTable& table) { return table.printOn(out); }

// ---- ending values


void QorKalElementTable::endValue(const char* name, const QorKalValue& value) {
  void* object = value.getTag() == QorKalValue::POINTER ? value.getPointer() : nullptr;
  // Untyped values: only their holder knows what they point to; they are left alone.
  if (!value.hasType()) return;
  const QorKalType* type = value.getType();
  if (!type->isDecisionVariable() && (type->isInt() || type->isFloat() || type->isString())) return;
  if (type->isArray()) {
    const QorKalType* item = type->asArray()->getTargetItemType();
    if (!item) throw QorKalInternal("element unsupported for ending", TypeNameOf(value), __FILE__, __LINE__);
    // Arrays are not counted by the table (their holders may end them first, and
    // the environment frees the rest): only the kinds are checked here.
    if (item->isDecisionExpression() || item->isDecisionVariable() || item->isFloat() || item->isInt() ||
        item->isString() || item->isConstraint() || item->isTuple())
      return;
    if (item->isSet()) {
      const QorKalType* setItem = item->isCollection() ? item->asCollection()->getItemType() : nullptr;
      if (setItem && (setItem->isFloat() || setItem->isInt() || setItem->isTuple() || setItem->isString())) return;
      throw QorKalInternal("element unsupported for ending", TypeNameOf(value), __FILE__, __LINE__);
    }
    if (item->isStepwiseFunction() || item->isPiecewiseFunction() || item->isCumulFunction() ||
        item->isStateFunction())
      return;
    throw QorKalInternal("element unsupported for ending", TypeNameOf(value), __FILE__, __LINE__);
  }
  if (type->isDecisionVariable() || type->isTuple() || type->isConstraint() || type->isStepwiseFunction() ||
      type->isPiecewiseFunction() || type->isCumulFunction() || type->isStateFunction())
    return;
  if (type->isSet() || type->isRange() || type->isSchema()) {
    if (object && QorEndCollectionCallbackI::HasInstance(_env))
      QorEndCollectionCallbackI::GetInstance(_env)->endCollection(static_cast<QorRttiEnvObjectI*>(object));
    return;
  }
  if (type->isTemplate()) {
    delete static_cast<QorKalTemplateDefinitionI*>(object);
    return;
  }
  throw QorKalInternal("element unsupported for ending", TypeNameOf(value), __FILE__, __LINE__);
}

void QorKalElementTable::endElement(const char* name) {
  QorKalValue value = getValue(name);
  endValue(name, value);
  markEnded(name);
}

long QorKalElementTable::markEnded(const char* name) {
  name = intern(name);
  checkEnded(name);
  _ended.insert(name);
  return static_cast<long>(_values.erase(name));
}

void QorKalElementTable::endElements() {
  // A name can sit twice in the order (a forced computation of an element whose
  // value was set from outside); its value is given back once.
  NameSet done;
  for (auto it = _elementOrder.rbegin(); it != _elementOrder.rend(); ++it) {
    auto found = _values.find(*it);
    if (found != _values.end() && done.insert(*it).second) endValue(*it, found->second);
  }
  _values.clear();
  _elementOrder.clear();
}

void QorKalElementTable::refreshDecisionVariableValues() {
  for (auto& [name, value] : _solutionValues) {
    endValue(name, value);
    _ended.erase(name);
  }
  _solutionValues.clear();
}

void QorKalElementTable::resetPostProcessing() {
  for (auto& [name, init] : _keptPostProcessing) {
    auto found = _values.find(name);
    if (found != _values.end()) {
      endValue(name, found->second);
      _values.erase(found);
      _ended.erase(name);
    }
    _elementOrder.remove(name);
    if (!_pending.emplace(name, init).second) delete init;
  }
  _keptPostProcessing.clear();
}
