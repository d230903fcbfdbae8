// Script values of the constraint engine: the engine value with its small
// property cache, its parameters (read and written by name, symbolic values
// by their names) and its informations (read only).
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/info/info_catalog.h"
#include "engine/core/info/info_set.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/params/parameter_set.h"
#include "language/messages/messages.h"
#include "script/runtime/hprim.h"
#include "src/script/cp_script.h"

namespace {

QorCPI* engineOf(const QorKalScriptHProxy* value) {
  QorKalScriptFactory::Inner* inner = value->getInner();
  if (!inner) throw QorKalAssertFailed("script/proxies", __LINE__);
  inner->factory->saveCurrentLineNo();
  if (!inner->object) throw QorKalAssertFailed("src/script/values", __LINE__);
  return static_cast<QorCPI*>(inner->object);
}

std::string textOf(const QijHSymbolPtr& symbol) { return std::string(symbol->getName(), symbol->getLength()); }

// The information set of the engine instance behind a solver object.
const QacInfoSet* infoSetOf(const QorCPI* cp) { return cp->getEngineInstance(); }

// Parameters in catalogue order: the public ones, or only those changed.
class ParamPropIterator : public QijHPropIterator {
public:
  ParamPropIterator(QijVirtualMachine* vm, QorCPI& cp, long all) : QijHPropIterator(vm), _it(&cp), _all(all) {
    skipDefaults();
  }
  const char* getClassName() const override { return "QorKalScriptHCpParamPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_it.ok()) return QIJ_STAT_NOT_FOUND;
    name = new QijHString(_vm, _it.getName());
    ++_it;
    skipDefaults();
    return QIJ_STAT_OK;
  }

private:
  void skipDefaults() {
    if (_all) return;
    while (_it.ok() && _it.isDefault()) ++_it;
  }
  QacParameterSet::PublicIterator _it;
  long _all;
};

// The public master informations in catalogue order.
class InfoPropIterator : public QijHPropIterator {
public:
  InfoPropIterator(QijVirtualMachine* vm, QorCPI& cp) : QijHPropIterator(vm), _it(infoSetOf(&cp)) { skip(); }
  const char* getClassName() const override { return "QorKalScriptHCpInfoPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    if (!_it.ok()) return QIJ_STAT_NOT_FOUND;
    name = new QijHString(_vm, _it.descriptor->name);
    ++_it;
    skip();
    return QIJ_STAT_OK;
  }

private:
  void skip() {
    while (_it.ok() && !(_it.descriptor && _it.descriptor->isPublicMasterInfo())) ++_it;
  }
  QacInfoSet::Iterator _it;
};

}  // namespace

// ---- the engine value ----

QorCPI* QorKalScriptHCP::getCP() const { return engineOf(this); }

QijStatus QorKalScriptHCP::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  std::string text = textOf(name);
  if (_propertyCache && findInCache(text.c_str(), result) && result) return QIJ_STAT_OK;
  QijStatus s = QorKalScriptHProxy::getNamedProperty(name, result);
  if (s == QIJ_STAT_ERROR) return s;
  if (s != QIJ_STAT_OK) return QIJ_STAT_NOT_FOUND;
  pushPropertyIntoCache(text.c_str(), result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHCP::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  return QorKalScriptHProxy::setNamedProperty(name, value);
}

// ---- parameters ----

QijStatus QorKalScriptHCpParams::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  std::string text = textOf(name);
  QacParameterSet::Iterator it(_cp, _cp->findParameterIndex(text.c_str()));
  if (it.ok()) {
    QijHStringPtr valueName;
    if (it.isSymbolic()) {
      if (const char* n = it.getValueName()) valueName = new QijHString(_vm, n);
    }
    QijHNumberPtr number(new QijHNumber(_vm, it.getNumValue()));
    result = new QorKalScriptHEnum(_vm, valueName, number);
    return QIJ_STAT_OK;
  }
  if (text == QorKalScriptSuperClass::PROP_ALL) {
    result = new QorKalScriptHCpParams(_vm, *_cp, 1);
    return QIJ_STAT_OK;
  }
  return QIJ_STAT_NOT_FOUND;
}

QijStatus QorKalScriptHCpParams::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  std::string text = textOf(name);
  QacParameterSet::Iterator it(_cp, _cp->findParameterIndex(text.c_str()));
  if (!it.ok()) return _vm->returnSetReadOnlyPropertyStatus(name, value);
  auto valueError = [&](const QorKalMessages::Key& key, const char** args, int argCount) {
    auto* values = new QijValueArray(2);
    (*values)[0] = new QijHString(_vm, text.c_str());
    (*values)[1] = value;
    return (QijStatus)QorKalScriptFactory::ReturnError(_vm, name, key, args, argCount, values);
  };
  double number = 0;
  if (value->getType() == QIJ_TYPE_STRING) {
    const char* symbolic = static_cast<QijHString*>(value.get())->getStringU();
    if (!_cp->getValue(symbolic, number)) return valueError(QorKalMessages::SCRIPTING_CP_VALUE_UNKNOWN, nullptr, 0);
  } else if (value->toNumberCheck(number) != QIJ_STAT_OK) {
    return QIJ_STAT_ERROR;
  }
  try {
    QorCP(_cp)._setParameter(text.c_str(), number);
  } catch (const QorCP::Exception& e) {
    const char* args[1] = {e.getMessage()};
    return valueError(QorKalMessages::CP_EXCEPTION, args, 1);
  }
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHCpParams::getPropIterator(QijHPropIteratorPtr& result) {
  result = new ParamPropIterator(_vm, *_cp, _all);
  return QIJ_STAT_OK;
}

// ---- informations ----

QijStatus QorKalScriptHCpInfos::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  const QacInfoSet* set = infoSetOf(_cp);
  QacInfoSet::Iterator it(set, set->getInfoIndex(textOf(name).c_str()));
  if (!it.ok()) return QIJ_STAT_NOT_FOUND;
  _vm->getNumber(it.getNumValue(), result);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptHCpInfos::getPropIterator(QijHPropIteratorPtr& result) {
  result = new InfoPropIterator(_vm, *_cp);
  return QIJ_STAT_OK;
}

// ---- the search factory value ----

QorCPI* QorKalScriptHCpFactory::getCP() const { return engineOf(this); }

QijStatus QorKalScriptHCpFactory::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QorKalScriptHProxy::setNamedProperty(name, value);
  return s == QIJ_STAT_NOT_FOUND ? QIJ_STAT_OK : s;
}
