// Construction, load, generation, solve, post-processing and tear-down of a
// model instance, and its kinds and handle.
#include "language/instance/conflicts.h"
#include "language/instance/model.h"

#include "language/builder/factory.h"
#include "language/builder/lexicographic.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/model_definition.h"
#include "language/instance/change_listener.h"
#include "language/instance/custom_data_handler.h"
#include "language/instance/execution_controller_base.h"
#include "language/instance/label_callback.h"
#include "language/instance/result_publisher.h"
#include "language/instance/zero_data_source.h"
#include "language/instance/scripting_hook.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/printer/profiler.h"
#include "language/instance/model_listeners.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "language/types/refcount.h"
#include "language/util/kal_utils.h"
#include "mip/solver/solver.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorKalScriptingMaker gScriptingMaker = nullptr;

// The factory asks the instance two questions about models it attaches.
struct FactoryHooks {
  FactoryHooks() {
    QorKalKorvelFactory::IsInnerModelHook = [](const QorKalModelI* model) {
      return model && model->getParent() != nullptr;
    };
    QorKalKorvelFactory::EndModelElementsHook = [](QorKalModelI* model) {
      if (model) model->endModelElements();
    };
    QorKalInstallRunServices();
  }
};
FactoryHooks gFactoryHooks;

// A phase of model code: the execution controller hears of it before and after.
class ControllerCall {
public:
  ControllerCall(QorKalSettingsI* settings, QorKalModelI& model) : _model(model) {
    _controller = settings ? settings->getExecutionController() : nullptr;
    if (_controller) _controller->notifyCall(_model);
  }
  void done(long status) {
    if (_controller && !_done) _controller->notifyReturn(_model, status);
    _done = true;
  }
  ~ControllerCall() { done(0); }

private:
  QorKalExecutionControllerI* _controller;
  QorKalModelI& _model;
  bool _done = false;
};

// A profiler section left on every exit path.
class ProfilerSection {
public:
  ProfilerSection(QorKalSettingsI* settings, QorKalProfilerI::Section section, const char* name)
      : _settings(settings), _section(section) {
    if (_settings && _settings->getProfiler()) _settings->enterProfilerSection(section, name);
  }
  ~ProfilerSection() {
    if (_settings && _settings->getProfiler()) _settings->exitProfilerSection(_section);
  }

private:
  QorKalSettingsI* _settings;
  QorKalProfilerI::Section _section;
};

template <class F>
class LambdaAction : public QorKalErrorHandlerI::TryCatchAction {
public:
  LambdaAction(QorEnvI* env, F body) : TryCatchAction(env), _body(body) {}
  void doTry() override { _body(); }

private:
  F _body;
};

// The error handler owns the action and deletes it on every way out.
template <class F>
bool RunGuarded(QorKalErrorHandlerI* handler, QorEnvI* env, F body) {
  return handler->tryCatch(new (env) LambdaAction<F>(env, body));
}

}  // namespace

void QorKalSetScriptingMaker(QorKalScriptingMaker maker) { gScriptingMaker = maker; }
QorKalScriptingMaker QorKalGetScriptingMaker() { return gScriptingMaker; }

// ---------------------------------------------------------------- exceptions

QorKalModelI::CannotLoad::CannotLoad() : QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_LOAD) {}
QorKalModelI::CannotGenerate::CannotGenerate() : QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_GENERATE) {}
QorKalModelI::NoMain::NoMain() : QorKalExceptionImpl(QorKalMessages::MODEL_NO_MAIN) {}
QorKalModelI::AlgorithmMismatch::AlgorithmMismatch(const char* expected, const char* found)
    : QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, expected, found ? found : "") {}

// ---------------------------------------------------------------- construction

QorKalModelI::QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm)
    : QorDestroyableI(env) {
  construct(definition, algorithm, nullptr);
}

QorKalModelI::QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm,
                           QorKalSettingsI* settings)
    : QorDestroyableI(env) {
  construct(definition, algorithm, settings);
}

QorKalModelI::QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition) : QorDestroyableI(env) {
  construct(definition, nullptr, nullptr);
}

void QorKalModelI::construct(QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm,
                             QorKalSettingsI* settings) {
  if (!definition) throw QorKalImplMissing(__FILE__, __LINE__);
  _definition = definition;
  _algorithm = algorithm;
  _settings = settings;
  try {
    init();
  } catch (...) {
    releaseAll();
    throw;
  }
}

void QorKalModelI::init() {
  QorEnvI* env = getEnv();
  _parent = nullptr;
  QorKalRefCountManager::Init(env);
  QorKalSettingsI* settings = _settings;
  _settings = nullptr;
  if (auto* sub = dynamic_cast<QorKalTemplateDefinitionI*>(_definition)) {
    // TEMPORARY: a sub-model definition does not yet tell which instance uses it.
    (void)sub;
  }
  if (_parent) settings = _parent->getSettings();
  _elementTable = nullptr;
  _scripting = nullptr;
  _model = nullptr;
  _generated = false;
  _loader = nullptr;
  _loaded = false;
  if (!settings) settings = _definition->getSettings();
  if (!settings) settings = new (env) QorKalSettingsI(env, *_definition->getErrorHandler());
  _settings = settings;
  _settings->incrementRefCount();
  _delayExtraction = _settings->isDelayExtraction() != 0;
  env->removeDestroyable(this);
  env->addDestroyable(this);
  _defaultSolutionGetter = _poolSolutionGetter = nullptr;
  _zeroSolutionGetter = _statusSolutionGetter = _callbackSolutionGetter = _currentSolutionGetter = nullptr;
  _zeroDataSource = nullptr;
  _labelCallback = nullptr;
  _ownsLabelCallback = false;
  _changeListener = nullptr;
  _runningMain = _mainConstructed = _neverUsedWarned = false;
  _conversionModel = nullptr;
  _textIdentity = nullptr;
  if (_algorithm && !_parent) _algorithm->clear();
  initCustomDataHandlerRegistry();
}

// ---------------------------------------------------------------- tear-down

QorKalModelI::~QorKalModelI() { releaseAll(); }

void QorKalModelI::releaseAll() {
  QorEnvI* env = getEnv();
  bool live = !env->isEnding();
  if (live) {
    delete _conflictIterator;
    delete _relaxationIterator;
  }
  _conflictIterator = nullptr;
  _relaxationIterator = nullptr;
  if (live && _labelCallback) {
    _labelCallback->deactivate();
    if (_ownsLabelCallback) delete _labelCallback;
  }
  _labelCallback = nullptr;
  if (live) notifyDisposeListeners();
  endListeners();
  delete _settingsPaths;
  _settingsPaths = nullptr;
  _name = _path = nullptr;
  if (_changeListener) {
    _changeListener->detachFromEnv();
    delete _changeListener;
    _changeListener = nullptr;
  }
  if (live && _settings && _settings->getProfiler()) {
    _settings->exitProfilerSectionUser();
    _settings->enterProfilerSection(QorKalProfilerI::END, toString());
  }
  _tableResultPublishers.clear();
  for (QorKalResultPublisherI* publisher : _resultPublishers) delete publisher;
  _resultPublishers.clear();
  if (live) {
    try {
      clearElementCache(1L);
      endElementsAndModel();
    } catch (...) {
    }
  }
  clearCustomDataHandlerRegistry();
  clearTableHandlerRegistry();
  if (live) {
    delete _elementTable;
    delete _scripting;
    delete _loader;
    delete _defaultSolutionGetter;
    delete _poolSolutionGetter;
    delete _zeroSolutionGetter;
    delete _statusSolutionGetter;
    delete _callbackSolutionGetter;
    delete _zeroDataSource;
  } else {
    delete _scripting;
  }
  _elementTable = nullptr;
  _scripting = nullptr;
  _loader = nullptr;
  _defaultSolutionGetter = nullptr;
  _poolSolutionGetter = nullptr;
  _zeroSolutionGetter = _statusSolutionGetter = _callbackSolutionGetter = _currentSolutionGetter = nullptr;
  _zeroDataSource = nullptr;
  if (live && _settings && _settings->getProfiler()) _settings->exitProfilerSection(QorKalProfilerI::END);
  if (_settings && live) _settings->decrementRefCount();
  _settings = nullptr;
  if (live) {
    delete static_cast<QorStringHashTable<QorKalElementTableElementI*>*>(_elementCache);
  }
  _elementCache = nullptr;
  _dataSources.clear();
}

void QorKalModelI::endElementsAndModel() {
  if (_algorithm) {
    QorKalKorvelFactory::DetachKal(_algorithm, this);
    if (_model && _algorithm->getModel() == _model) _algorithm->clear();
  }
  if (_conversionModel) {
    _conversionModel->end();
    _conversionModel = nullptr;
  }
  if (_model) {
    if (_parent) {
      if (_parent->_model) _parent->_model->remove(_model);
      if (_loader) _loader->getFactory().endAll();
    } else if (_loader) {
      _loader->getFactory().endAll();
    }
    _model->end();
    _model = nullptr;
  }
  if (_elementTable) _elementTable->endElements();
}

// ---------------------------------------------------------------- members

QorKalLoader* QorKalModelI::getLoader() const {
  if (!_loader) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _loader;
}

QorKalElementTable* QorKalModelI::getElementTable() const {
  if (!_elementTable) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _elementTable;
}

QorKalScriptingBase* QorKalModelI::getScripting() const {
  if (!_scripting) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _scripting;
}

QorAlgorithmI* QorKalModelI::getAlgorithm() const {
  if (!_algorithm) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _algorithm;
}

QorEnvI* QorKalModelI::getAlgoEnv() const {
  if (_algorithm && _settings && _settings->isWithMultiEnv() && _algorithm->getEnv() != getEnv())
    return _algorithm->getEnv();
  return getEnv();
}

QorKalErrorHandlerI* QorKalModelI::getErrorHandler() const { return &_settings->getErrorHandler(); }

QorVoraxI* QorKalModelI::getVorax() const {
  throw AlgorithmMismatch("VORAX", _definition->getAlgorithmName());
}

QorCPI* QorKalModelI::getCP() const { throw AlgorithmMismatch("CP", _definition->getAlgorithmName()); }

void QorKalModelI::removeAlgorithm(QorAlgorithmI* algorithm) {
  if (algorithm && algorithm == _algorithm) _algorithm = nullptr;
}

void QorKalModelI::setMainConstructed() {
  _mainConstructed = true;
  getEnv()->removeDestroyable(this);
}

// ---------------------------------------------------------------- load

void QorKalModelI::load(long dataOnly) {
  if (_model) {
    if (_loaded) return;
    throw CannotLoad();
  }
  _loaded = false;
  QorKalErrorHandlerI* handler = getErrorHandler();
  if (!handler->ok()) throw CannotLoad();
  for (QorKalResultPublisherI* publisher : _tableResultPublishers) {
    for (auto it = _resultPublishers.begin(); it != _resultPublishers.end(); ++it)
      if (*it == publisher) {
        _resultPublishers.erase(it);
        break;
      }
    delete publisher;
  }
  _tableResultPublishers.clear();
  clearTableHandlerRegistry();
  initTableHandlerRegistry();

  QorKalExecutionControllerI* controller = _settings->getExecutionController();
  controller->notifyCall(*this);
  try {
    bool read;
    {
      ProfilerSection section(_settings, QorKalProfilerI::READ_DEFINITION, _definition->getName());
      read = _definition->read();
    }
    if (!read) {
      controller->notifyReturn(*this, 0);
      return;
    }
    QorEnvI* algoEnv = getAlgoEnv();
    _model = new (algoEnv) QorModelI(algoEnv);
    if (const char* name = getName()) _model->setNameNoNotif(name);
    if (_algorithm) QorKalKorvelFactory::SetAlgorithmType(_algorithm, _definition->getAlgorithmType());
    _elementTable = new (getEnv()) QorKalElementTable(*handler, *_settings);
    if (_parent && _parent->_elementTable) _elementTable->setParent(_parent->_elementTable);
    _loader = new (getEnv()) QorKalLoader(*this);
    _loader->setDataSources(&_dataSources);
    _loader->setDataOnly(dataOnly != 0);
    _elementTable->setFactory(&_loader->getFactory());
    if (gScriptingMaker) _scripting = gScriptingMaker(*this);
    if (auto* loaderScripting = dynamic_cast<QorKalLoaderScriptingI*>(_scripting))
      _loader->setScripting(loaderScripting);
    {
      ProfilerSection section(_settings, QorKalProfilerI::LOAD_MODEL, toString());
      QorKalLoader* loader = _loader;
      QorKalModelDefinitionI* definition = _definition;
      RunGuarded(handler, getEnv(), [loader, definition]() {
        if (QorKalAst* tree = definition->getAst()) tree->acceptVisitor(*loader);
      });
      if (!dataOnly && _settings->isForceElementUsage()) _elementTable->forceUsage(false);
    }
    _loaded = handler->ok();
    controller->notifyReturn(*this, _loaded ? 1 : 0);
  } catch (...) {
    controller->notifyReturn(*this, 0);
    throw;
  }
}

QorModelI* QorKalModelI::getModel() {
  load(0);
  return _model;
}

QorModelI* QorKalModelI::getOuterModel() {
  load(0);
  return _parent ? _parent->getModel() : _model;
}

QorExtractableI* QorKalModelI::getObjective() {
  load(0);
  return _loader ? static_cast<QorExtractableI*>(_loader->getObjective()) : nullptr;
}

bool QorKalModelI::hasMain() {
  load(0);
  return _scripting && _scripting->hasMain();
}

// ---------------------------------------------------------------- generation

void QorKalModelI::generate() {
  if (_settings->isCloudMode()) QorKalSetRunOnServer(1);
  QorKalErrorHandlerI* handler = getErrorHandler();
  if (_generated) {
    if (_loaded) {
      handler->warning(QorKalMessageImpl(QorKalMessages::MODEL_NOP_GENERATE), QorKalLocationI::UNKNOWN);
      return;
    }
    throw CannotGenerate();
  }
  if (_algorithm && !_parent) QorKalKorvelFactory::AttachKal(_algorithm, this);
  if (QorKalProfilerI* profiler = _settings->getProfiler(); profiler && _algorithm && !_parent && hasVorax())
    profiler->attachTo(*getVorax());
  else if (QorKalProfilerI* profiler = _settings->getProfiler(); profiler && _algorithm && !_parent && hasCP())
    profiler->attachTo(*getCP());
  // Debug mode: the MIP library checks the data it is given.
  if (_settings->isTovikDebug() && hasVorax()) getVorax()->setParam(QorVorax::DataCheck, 2);
  if (QorKalProfilerI* profiler = _settings->getProfiler()) profiler->exitSectionIfNeeded(QorKalProfilerI::USER);
  load(0);
  // An unreadable definition leaves nothing to extract; its errors are reported.
  if (!_model) throw CannotLoad();
  printExternalData();
  if (_settings->isMemoryEmphasis()) clearAllCaches();
  {
    ProfilerSection section(_settings, QorKalProfilerI::EXTRACT, toString());
    QorKalSettingsI* settings = _settings;
    QorKalModelI* self = this;
    RunGuarded(handler, getEnv(), [self, settings, handler]() {
      QorKalExecutionControllerI* controller = settings->getExecutionController();
      controller->notifyCall(*self);
      try {
        self->internalExtract();
      } catch (...) {
        controller->notifyReturn(*self, handler->ok() ? 1 : 0);
        throw;
      }
      controller->notifyReturn(*self, handler->ok() ? 1 : 0);
    });
    _loaded = handler->ok();
  }
  if (_settings->isMemoryEmphasis()) clearAllCaches();
  if (_algorithm && !_changeListener) _changeListener = ChangeListenerNotifierPlugIn::Install(_algorithm, this);
  if (_settings->getRunEngineExportExtension()) exportEngineModel();
  printInternalData();
}

void QorKalModelI::exportEngineModel() {
  const char* extension = _settings->getRunEngineExportExtension();
  std::string source = getName() ? getName() : (getSourceName() ? getSourceName() : "");
  if (_path) source = std::string(_path) + "/" + source;
  std::string file = QorKalBaseName(source) + "." + extension;
  file = QorKalBuildSourceName(file, source);
  if (QorKalIsRunOnServer()) {
    getErrorHandler()->warning(QorKalMessageImpl(QorKalMessages::CLOUD_UNSUPPORTED_WRITE_OP, "engine export", file),
                               QorKalLocationI::UNKNOWN);
    return;
  }
  if (!_algorithm) return;
  if (hasVorax()) static_cast<QorVoraxI*>(_algorithm)->exportModel(file.c_str());
}

// ---------------------------------------------------------------- solve

bool QorKalModelI::internalSolve() {
  QorAlgorithmI* algorithm = getAlgorithm();
  if (hasVorax()) return voraxSolve(static_cast<QorVoraxI*>(algorithm));
  return algorithm->solve() != 0;
}

bool QorKalModelI::solveAlgorithm() {
  try {
    return internalSolve();
  } catch (QorVorax::Exception& e) {
    const char* message = e.getMessage();
    _definition->getErrorHandler()->fatal(
        QorKalMessageImpl(QorKalMessages::VORAX_EXCEPTION, message ? message : ""), QorKalLocationI::UNKNOWN);
    return false;
  }
}

long QorKalModelI::main() {
  if (!hasMain()) throw NoMain();
  clearElementCache(0L);
  const bool wasRunningMain = _runningMain;
  _runningMain = true;
  QorKalExecutionControllerI* controller = _settings ? _settings->getExecutionController() : nullptr;
  if (controller) controller->notifyCall(*this);
  try {
    long result = _scripting->executeMain();
    if (controller) controller->notifyReturn(*this, result);
    _runningMain = wasRunningMain;
    return result;
  } catch (const QorKalHandledError&) {
    // Reported at its script location already: the block failed, as when its
    // guarded run catches a model exception.
    if (controller) controller->notifyReturn(*this, 0);
    _runningMain = wasRunningMain;
    return -2;
  } catch (...) {
    if (controller) controller->notifyReturn(*this, 0);
    _runningMain = wasRunningMain;
    throw;
  }
}

// ---------------------------------------------------------------- post-processing

void QorKalModelI::postProcess() {
  QorKalProfilerI* profiler = _settings->getProfiler();
  if (profiler) profiler->exitSectionIfNeeded(QorKalProfilerI::USER);
  if (_postProcessListener) _postProcessListener->startPostProcess();
  checkSolutionAvailable();
  if (_scripting) _scripting->setPostProcessing(true);
  QorKalExecutionControllerI* controller = _settings->getExecutionController();
  try {
    ProfilerSection section(_settings, QorKalProfilerI::POST_PROCESSING, nullptr);
    controller->notifyCall(*this);
    clearElementCache(1L);
    if (_loader) _loader->postProcessTasks();
    if (_settings->isForceElementUsage()) {
      getElementTable()->forceUsage(true);
      _neverUsedWarned = true;
    }
    if (_settings->isForceElementPostProcessingUsage()) {
      getElementTable()->forceUsagePostProcessing(true);
      _neverUsedWarned = true;
    }
    publishResults();
    if (_settings->isWithWarnings() && !_settings->isSkipWarnNeverUsedElements() && !_neverUsedWarned)
      warnNeverUsedElements();
    controller->notifyReturn(*this, getErrorHandler()->ok() ? 1 : 0);
  } catch (...) {
    controller->notifyReturn(*this, 0);
    if (_scripting) _scripting->setPostProcessing(false);
    throw;
  }
  if (_scripting) _scripting->setPostProcessing(false);
  if (_postProcessListener) _postProcessListener->endPostProcess();
}

void QorKalModelI::warnNeverUsedElements() {
  getElementTable()->warnNeverUsed(hasMain());
  _neverUsedWarned = true;
}

void QorKalModelI::clearAllCaches() {
  if (!_generated && _loaded) return;
  QorKalElementTableIterator* it = makeElementIterator(1);
  if (!it) return;
  try {
    for (; it->ok(); ++*it) {
      auto* element = static_cast<QorKalElementTableElementI*>(**it);
      if (element && element->isDiscreteDataCollection() && !element->isDecisionVariable()) {
        QorDiscreteDataCollectionI* collection = element->asDiscreteDataCollection();
        if (!collection) throw QorKalAssertFailed(__FILE__, __LINE__);
        collection->clearAllCaches();
      }
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
}

void QorKalModelI::endModelElements() {
  if (!_elementTable) return;
  std::vector<const char*> names;
  QorKalElementTableIterator* it = makeElementIterator(1);
  if (!it) return;
  try {
    for (; it->ok(); ++*it) {
      auto* element = static_cast<QorKalElementTableElementI*>(**it);
      if (!element) continue;
      int kind = element->getElementType();
      if (element->isDecisionExpression() || kind == 20 || kind == 21) names.push_back(element->getName());
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
  for (const char* name : names) endElement(name);
}

// ---------------------------------------------------------------- kinds

QorKalVoraxModelI::QorKalVoraxModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorVoraxI* solver)
    : QorKalModelI(env, definition, solver) {}

QorKalVoraxModelI::QorKalVoraxModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorVoraxI* solver,
                                     QorKalSettingsI* settings)
    : QorKalModelI(env, definition, solver, settings) {}

QorKalVoraxModelI::~QorKalVoraxModelI() {}

QorVoraxI* QorKalVoraxModelI::getVorax() const {
  getModelDefinition()->checkUsing(QorKalModelDefinitionI::VORAX);
  return static_cast<QorVoraxI*>(getAlgorithm());
}

QorKalSolutionGetterI* QorKalModelI::newDefaultSolutionGetter() {
  return new (getAlgoEnv()) DefaultSolutionGetter(getAlgoEnv(), _algorithm, this);
}

QorKalSolutionGetterI* QorKalVoraxModelI::newDefaultSolutionGetter() {
  return new (getAlgoEnv()) VoraxSolutionGetter(getAlgoEnv(), hasAlgorithm() ? getAlgorithm() : nullptr, this);
}

QorKalVoraxSolutionPoolGetterI* QorKalVoraxModelI::newDefaultSolutionPoolGetter() {
  return new (getAlgoEnv())
      QorKalVoraxSolutionPoolGetterI(getAlgoEnv(), hasAlgorithm() ? getAlgorithm() : nullptr, this);
}

// ---------------------------------------------------------------- handle

QorKalModelI* QorKalModel::impl() const {
  if (!_impl) throw QorKalImplMissing(__FILE__, __LINE__);
  return _impl;
}

QorCPI* QorKalModel::getCP() const { return impl()->getCP(); }
