#include "language/run/settings.h"

#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/execution_controller.h"
#include "language/run/resource_resolver.h"
#include "language/util/kal_utils.h"
#include "modelling/env/env.h"

QorKalScriptServices QorKalSettingsI::_scriptServices;

QorKalSettingsI::QorKalSettingsI(QorEnvI* env, QorKalErrorHandlerI& handler)
    : QorDestroyableI(env), _handler(&handler), _vm(nullptr) {
  init();
}

QorKalSettingsI::QorKalSettingsI(QorEnvI* env, QorKalErrorHandlerI& handler, QijVirtualMachine& machine)
    : QorDestroyableI(env), _handler(&handler), _vm(&machine) {
  init();
}

void QorKalSettingsI::init() {
  _ownedVm = nullptr;
  _ide = nullptr;
  _defaultController = nullptr;
  bool newMachine = false;
  if (!_vm && _scriptServices.newVM) {
    _vm = _scriptServices.newVM(_env);
    _ownedVm = _vm;
    newMachine = true;
  }
  if (_vm && _scriptServices.newIde) _ide = _scriptServices.newIde(_env, _vm, newMachine);
  _defaultResolver = nullptr;
  _resolver = nullptr;
  _profiler = nullptr;
  _listener = nullptr;
  _table = new (_env) QorKalSettingTable(_env, _handler);
  _table->init();
  _refCount = 0;
}

QorKalSettingsI::~QorKalSettingsI() {
  if (_vm && _scriptServices.collect) _scriptServices.collect(_env, _vm);
  // While the environment ends, a machine of someone else's may be gone
  // already; the settings' own machine is still there until below.
  if (_ide && _scriptServices.deleteIde && (!_env->isEnding() || _ownedVm)) _scriptServices.deleteIde(_env, _ide);
  _ide = nullptr;
  delete _defaultController;
  _defaultController = nullptr;
  if (_ownedVm && _scriptServices.deleteVM) _scriptServices.deleteVM(_env, _ownedVm);
  _ownedVm = nullptr;
  delete _table;
  _table = nullptr;
  if (_scriptServices.removeCache) _scriptServices.removeCache(_env);
  // The default resolver's memory goes with the environment; only unlink it.
  if (_defaultResolver) _defaultResolver->setKalSettings(nullptr);
}

QorKalSettingsI* QorKalSettingsI::clone() const {
  QorKalSettingsI* copy = _vm ? new (_env) QorKalSettingsI(_env, *_handler, *_vm)
                              : new (_env) QorKalSettingsI(_env, *_handler);
  copy->_table->apply(*_table);
  return copy;
}

void QorKalSettingsI::decrementRefCount() {
  if (--_refCount <= 0) delete this;
}

void QorKalSettingsI::setCloudMode(long value) {
  _table->setBoolValue(QorKalSettingTable::CLOUD_MODE, value);
  QorKalSetRunOnServer(value);
}

// --- links ---

QorKalResourceResolverI* QorKalSettingsI::getResourceResolver() const {
  if (!_resolver) {
    _defaultResolver = new (_env) QorKalResourceResolverBaseI(_env);
    _resolver = _defaultResolver;
    _resolver->setKalSettings(const_cast<QorKalSettingsI*>(this));
  }
  return _resolver;
}

void QorKalSettingsI::setResourceResolver(QorKalResourceResolverI& resolver) {
  if (_defaultResolver && _defaultResolver != &resolver) delete _defaultResolver;
  _resolver = &resolver;
  _defaultResolver = nullptr;
  _resolver->setKalSettings(this);
}

QorKalExecutionControllerI* QorKalSettingsI::getExecutionController() const {
  if (_userController) return _userController;
  if (!_defaultController) _defaultController = new (_env) QorKalDefaultExecutionControllerI(_env);
  return _defaultController;
}

void QorKalSettingsI::setExecutionController(QorKalExecutionControllerI& controller) {
  if (_userController == &controller) return;
  if (_userController) throw QorKalAssertFailed("../../../src/qorkalsettings", 88);
  _userController = &controller;
}

void QorKalSettingsI::removeExecutionController(QorKalExecutionControllerI&) {
  _userController = nullptr;
}

void QorKalSettingsI::setProgressListener(QorKalProgressListenerI* listener, long owns) {
  _listener = listener;
  _ownsListener = owns;
}

void QorKalSettingsI::removeProgressListener(QorKalProgressListenerI*) {
  if (_ownsListener && _listener) delete _listener;
  _listener = nullptr;
}

// --- profiler forwarding ---

void QorKalSettingsI::enterProfilerSection(QorKalProfilerI::Section section, const char* name) const {
  if (_profiler) _profiler->enterSection(section, name);
  if (_listener) _listener->notifyEnterSection(section, name, 0.0);
}

void QorKalSettingsI::exitProfilerSection(QorKalProfilerI::Section section) const {
  if (_profiler) _profiler->exitSection(section);
  if (_listener) _listener->notifyExitSection(section, nullptr, 0.0);
}

void QorKalSettingsI::enterProfilerInit(const char* name) const {
  if (_profiler) _profiler->enterInit(name);
  if (_listener) _listener->notifyEnterSection(QorKalProfilerI::INIT, name, 0.0);
}

void QorKalSettingsI::exitProfilerInit(const char* name) const {
  if (_profiler) _profiler->exitInit(name);
  if (_listener) _listener->notifyExitSection(QorKalProfilerI::INIT, name, 0.0);
}

void QorKalSettingsI::enterProfilerExecute(const char* name) const {
  if (_profiler) _profiler->enterExecute(name);
  if (_listener) _listener->notifyEnterSection(QorKalProfilerI::EXECUTE, name, 0.0);
}

void QorKalSettingsI::exitProfilerExecute(const char* name) const {
  if (_profiler) _profiler->exitExecute(name);
  if (_listener) _listener->notifyExitSection(QorKalProfilerI::EXECUTE, name, 0.0);
}

void QorKalSettingsI::exitProfilerSectionUser() const {
  if (_profiler) _profiler->exitSectionIfNeeded(QorKalProfilerI::USER);
}

void QorKalSettingsI::exitProfilerSectionOther() const {
  if (_profiler) _profiler->exitSectionIfNeeded(QorKalProfilerI::OTHER);
}

void QorKalSettingsI::setProfilerLocation(const QorKalLocationI& location) const {
  if (_profiler) _profiler->setLocation(location);
}
