#include "language/run/execution_controller.h"

#include <ostream>

#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "language/util/mutexes.h"
#include "modelling/env/env.h"

// --- default controller ---

QorKalDefaultExecutionControllerI::QorKalDefaultExecutionControllerI(QorEnvI* env)
    : QorKalExecutionControllerI(env), _out(&env->out()) {}

QorKalDefaultExecutionControllerI::QorKalDefaultExecutionControllerI(QorEnvI* env, std::ostream& out)
    : QorKalExecutionControllerI(env), _out(&out) {}

QorKalDefaultExecutionControllerI::~QorKalDefaultExecutionControllerI() { delete _helper; }

void QorKalDefaultExecutionControllerI::notifyEnd(const QorKalModelI& model) {
  if (_helper) _helper->detachFrom(model);
}
void QorKalDefaultExecutionControllerI::notifyCall(const QorKalModelI& model) {
  if (_helper) _helper->attachTo(model);
}
void QorKalDefaultExecutionControllerI::notifyReturn(const QorKalModelI& model, long) {
  if (_helper) _helper->detachFrom(model);
}
void QorKalDefaultExecutionControllerI::notifyEnd(QorAlgorithmI& algorithm) {
  if (_helper) _helper->detachFrom(algorithm);
}
void QorKalDefaultExecutionControllerI::notifyCall(QorAlgorithmI& algorithm) {
  if (_helper) _helper->attachTo(algorithm);
}
void QorKalDefaultExecutionControllerI::notifyReturn(QorAlgorithmI& algorithm, long) {
  if (_helper) _helper->detachFrom(algorithm);
}

void QorKalDefaultExecutionControllerI::enableAbort(long on) {
  if (on && !_helper) {
    _helper = new (_env) QorKalAbortHelper(_env);
  } else if (!on && _helper) {
    _helper->detachAll();
    delete _helper;
    _helper = nullptr;
  }
}

void QorKalDefaultExecutionControllerI::abort() {
  if (_helper) _helper->abort();
}

// --- script hook ---

ScriptingAbort::ScriptingAbort(QijVirtualMachine* vm, QorKalErrorHandlerI* handler)
    : QijHook(vm), _handler(handler) {
  _period = 100;
  _countdown = 100;
}

int ScriptingAbort::run() {
  if (!_handler || _handler->getAbortLevel() <= 0) return 0;
  _handler->throwAborted();
  return 1;
}

// --- abort helper ---

QorKalRunServices QorKalAbortHelper::_services;

namespace {

QijVirtualMachine* machineOf(const QorKalModelI& model) {
  if (!QorKalAbortHelper::_services.getSettings) return nullptr;
  QorKalSettingsI* settings = QorKalAbortHelper::_services.getSettings(model);
  return settings ? settings->getVirtualMachine() : nullptr;
}

void removeHookFrom(QijVirtualMachine* vm, QijHook* hook) {
  if (vm && QorKalSettingsI::_scriptServices.removeHook)
    QorKalSettingsI::_scriptServices.removeHook(vm, hook);
}

}  // namespace

QorKalAbortHelper::QorKalAbortHelper(QorEnvI* env)
    : QorEnvObjectI(env),
      _models(env->getGeneralAllocator(), 31, false),
      _mips(env->getGeneralAllocator(), 31, false),
      _cps(env->getGeneralAllocator(), 31, false) {}

QorKalAbortHelper::~QorKalAbortHelper() = default;

void QorKalAbortHelper::attachTo(const QorKalModelI& model) {
  qorutil::RecursiveMutexScope lock(&_mutex);
  ScriptingAbort* hook = static_cast<ScriptingAbort*>(findPair(_models, &model));
  if (!hook) {
    QijVirtualMachine* vm = machineOf(model);
    QorKalErrorHandlerI* handler =
        _services.getErrorHandler ? _services.getErrorHandler(model) : nullptr;
    hook = new ScriptingAbort(vm, handler);
    if (vm && QorKalSettingsI::_scriptServices.addHook) QorKalSettingsI::_scriptServices.addHook(vm, hook);
    addPair(_models, &model, hook);
  }
  ++hook->_attachCount;
}

void QorKalAbortHelper::detachFrom(const QorKalModelI& model) {
  qorutil::RecursiveMutexScope lock(&_mutex);
  ScriptingAbort* hook = static_cast<ScriptingAbort*>(findPair(_models, &model));
  if (!hook) return;
  if (--hook->_attachCount <= 0) {
    removeHookFrom(machineOf(model), hook);
    removePair(_models, &model, hook);
    delete hook;
  }
}

void QorKalAbortHelper::attachTo(QorAlgorithmI& algorithm) {
  qorutil::RecursiveMutexScope lock(&_mutex);
  const QorKalModelI* model = _services.getAttachedKal ? _services.getAttachedKal(algorithm) : nullptr;
  if (!model) return;
  void* vorax = _services.getVorax ? _services.getVorax(*model) : nullptr;
  if (vorax) {
    if (findPair(_mips, vorax)) return;
    if (_services.hasAborter && !_services.hasAborter(vorax) && _services.useNewAborter)
      _services.useNewAborter(vorax);
    addPair(_mips, vorax, vorax);
    return;
  }
  void* cp = _services.getCP ? _services.getCP(*model) : nullptr;
  if (cp && !findPair(_cps, cp)) addPair(_cps, cp, cp);
}

void QorKalAbortHelper::detachFrom(QorAlgorithmI& algorithm) {
  qorutil::RecursiveMutexScope lock(&_mutex);
  const QorKalModelI* model = _services.getAttachedKal ? _services.getAttachedKal(algorithm) : nullptr;
  if (!model) return;
  void* vorax = _services.getVorax ? _services.getVorax(*model) : nullptr;
  if (vorax) {
    if (findPair(_mips, vorax)) removePair(_mips, vorax, vorax);
    return;
  }
  void* cp = _services.getCP ? _services.getCP(*model) : nullptr;
  if (cp && findPair(_cps, cp)) removePair(_cps, cp, cp);
}

void QorKalAbortHelper::detachAll() {
  qorutil::RecursiveMutexScope lock(&_mutex);
  for (Table::Iterator it(_models); it.ok(); ++it) {
    ScriptingAbort* hook = static_cast<ScriptingAbort*>(it.getValue());
    removeHookFrom(hook->_vm, hook);
    delete hook;
  }
  _models.clear();
  _mips.clear();
  _cps.clear();
}

void QorKalAbortHelper::abort() {
  qorutil::RecursiveMutexScope lock(&_mutex);
  for (Table::Iterator it(_models); it.ok(); ++it) {
    const QorKalModelI& model = *static_cast<const QorKalModelI*>(it.getKey());
    ScriptingAbort* hook = static_cast<ScriptingAbort*>(it.getValue());
    if (hook->_handler) hook->_handler->incrementAbortLevel();
    QorEnvI* env = _services.getEnv ? _services.getEnv(model) : nullptr;
    if (env) env->setAbort(1);
  }
  for (Table::Iterator it(_mips); it.ok(); ++it) {
    void* vorax = it.getKey();
    QorEnvI* env = _services.getSolverEnv ? _services.getSolverEnv(vorax) : nullptr;
    if (env) env->setAbort(1);
    if (_services.hasAborter && _services.hasAborter(vorax) && _services.abortVorax)
      _services.abortVorax(vorax);
  }
  for (Table::Iterator it(_cps); it.ok(); ++it) {
    void* cp = it.getKey();
    QorEnvI* env = _services.getSolverEnv ? _services.getSolverEnv(cp) : nullptr;
    if (env) env->setAbort(1);
    if (_services.abortCP) _services.abortCP(cp);
  }
}

void* QorKalAbortHelper::findPair(const Table& table, const void* key) {
  void* value = nullptr;
  table.find(const_cast<void*>(key), value);
  return value;
}

void QorKalAbortHelper::addPair(Table& table, const void* key, void* value) {
  if (table.add(const_cast<void*>(key), value) == 2)
    throw QorKalAssertFailed("../../../src/qorkalsettings", 876);
}

void QorKalAbortHelper::removePair(Table& table, const void* key, void*) {
  if (table.remove(const_cast<void*>(key)) != 0)
    throw QorKalAssertFailed("../../../src/qorkalsettings", 882);
}

void QorKalPrepareAll() {}
void QorKalEndAll() {}
