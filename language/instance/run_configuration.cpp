#include "language/instance/run_configuration.h"

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/data_elements.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/run/execution_controller.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "engine/api/qorsolver.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/data_source.h"

namespace {

// The engine's log level while a model instance runs: "Normal".
constexpr long kLogVerbosity = 11;
constexpr double kLogVerbosityNormal = 22;

// Data files named by paths are read by the data layer's file reader.
QorKalDataFileReaderI* MakeDataFileReader(QorEnvI* env, const char* path, std::istream* stream) {
  auto* reader = new (env) QorKalDataFileReaderI(env, path);
  reader->setStream(stream);
  return reader;
}

}  // namespace

QorKalRunConfigurationI::QorKalRunConfigurationI(QorEnvI* env) : QorDestroyableI(env) {}

QorKalRunConfigurationI::QorKalRunConfigurationI(QorKalModelDefinitionI& definition)
    : QorDestroyableI(definition.getEnv()), _definition(&definition) {}

QorKalRunConfigurationI::QorKalRunConfigurationI(QorKalModelDefinitionI& definition, QorKalDataElementsI& elements)
    : QorDestroyableI(definition.getEnv()), _definition(&definition), _dataElements(&elements) {}

QorKalRunConfigurationI::QorKalRunConfigurationI(QorEnvI* env, const char* modelPath) : QorDestroyableI(env) {
  _modelPath = symbolString(modelPath);
}

QorKalRunConfigurationI::QorKalRunConfigurationI(QorEnvI* env, const char* modelPath, const char* dataPath)
    : QorDestroyableI(env) {
  _modelPath = symbolString(modelPath);
  addDatPath(dataPath);
}

QorKalRunConfigurationI::QorKalRunConfigurationI(QorEnvI* env, const char* modelPath,
                                                 const std::vector<const char*>& dataPaths)
    : QorDestroyableI(env) {
  _modelPath = symbolString(modelPath);
  for (const char* path : dataPaths) addDatPath(path);
}

QorKalRunConfigurationI::~QorKalRunConfigurationI() { end(); }

const char* QorKalRunConfigurationI::symbolString(const char* text) const {
  return text ? getEnv()->makeSymbol(text)->getName() : nullptr;
}

void QorKalRunConfigurationI::setModPath(const char* path) { _modelPath = symbolString(path); }

void QorKalRunConfigurationI::setDatPaths(const std::vector<const char*>& paths) {
  _dataPaths.clear();
  for (const char* path : paths) addDatPath(path);
}

void QorKalRunConfigurationI::addDatPath(const char* path) {
  if (path) _dataPaths.push_back(symbolString(path));
}

void QorKalRunConfigurationI::setBasePath(const char* path) { _basePath = symbolString(path); }

QorKalErrorHandlerI* QorKalRunConfigurationI::getErrorHandler() {
  if (!_handler) {
    _ownedHandler = new (getEnv()) QorKalDefaultErrorHandlerI(getEnv());
    _handler = _ownedHandler;
  }
  return _handler;
}

QorKalSettingsI* QorKalRunConfigurationI::getSettings() {
  if (!_settings) {
    _settings = new (getEnv()) QorKalSettingsI(getEnv(), *getErrorHandler());
    _settings->incrementRefCount();  // kept alive beside the instance's own reference
  }
  return _settings;
}

QorVoraxI* QorKalRunConfigurationI::getVorax() {
  if (_definition && !_definition->checkUsing(QorKalModelDefinitionI::VORAX))
    throw QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, "VORAX", _definition->getAlgorithmName());
  if (!_vorax) {
    QorKalSettingsI* settings = getSettings();
    _vorax = QorVorax(QorEnv(getEnv())).getImpl();
    _ownedVorax = _vorax;
    settings->getExecutionController()->notifyNew(*_vorax);
  }
  return _vorax;
}

void QorKalRunConfigurationI::checkCP() const {
  if (_definition && !_definition->checkUsing(QorKalModelDefinitionI::CP))
    throw QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, "CP", _definition->getAlgorithmName());
}

QorCPI* QorKalRunConfigurationI::getCP() {
  checkCP();
  if (!_cp) {
    QorKalSettingsI* settings = getSettings();
    _cp = QorCP(QorEnv(getEnv())).getImpl();
    _ownedCP = _cp;
    settings->getExecutionController()->notifyNew(*static_cast<QorAlgorithmI*>(_cp));
  }
  return _cp;
}

void QorKalRunConfigurationI::endOwnedCP() {
  if (!_ownedCP) return;
  if (_cp == _ownedCP) _cp = nullptr;
  QorCP(_ownedCP).end();
  _ownedCP = nullptr;
}

void QorKalRunConfigurationI::checkOpen() const {
  if (_model) throw QorKalExceptionImpl(QorKalMessages::RUNCFG_CLOSED);
}

void QorKalRunConfigurationI::setErrorHandler(QorKalErrorHandlerI& handler) {
  checkOpen();
  if (_ownedHandler && _ownedHandler != &handler) delete _ownedHandler;
  _ownedHandler = nullptr;
  _handler = &handler;
}

void QorKalRunConfigurationI::setSettings(QorKalSettingsI& settings) {
  checkOpen();
  settings.incrementRefCount();
  if (_settings) _settings->decrementRefCount();
  _settings = &settings;
}

void QorKalRunConfigurationI::setVorax(QorVoraxI& solver) {
  checkOpen();
  if (_definition && !_definition->checkUsing(QorKalModelDefinitionI::VORAX))
    throw QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, "VORAX", _definition->getAlgorithmName());
  if (_ownedVorax && _ownedVorax != &solver) {
    getSettings()->getExecutionController()->notifyEnd(*_ownedVorax);
    QorVorax(_ownedVorax).end();
  }
  _ownedVorax = nullptr;
  _vorax = &solver;
}

void QorKalRunConfigurationI::setOwnVorax(bool own) {
  if (!_vorax) throw QorKalAssertFailed(__FILE__, __LINE__);
  _ownedVorax = own ? _vorax : nullptr;
}

void QorKalRunConfigurationI::setCP(QorCPI& cp) {
  checkOpen();
  checkCP();
  if (_ownedCP && _ownedCP != &cp) {
    getSettings()->getExecutionController()->notifyEnd(*static_cast<QorAlgorithmI*>(_ownedCP));
    endOwnedCP();
  }
  _ownedCP = nullptr;
  _cp = &cp;
}

void QorKalRunConfigurationI::setOwnCP(bool own) {
  if (!_cp) throw QorKalAssertFailed(__FILE__, __LINE__);
  _ownedCP = own ? _cp : nullptr;
}

QorKalModelDefinitionI* QorKalRunConfigurationI::getModelDefinition() const {
  if (!_definition) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _definition;
}

bool QorKalRunConfigurationI::isCompiledModel() const {
  checkOpen();
  return _source && _source->isCompiled();
}

QorKalModelI* QorKalRunConfigurationI::getKalModel() {
  if (!_model) {
    QorKalModelI* model = makeKalModel();
    if (!model) throw QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_LOAD);
    _model = model;
    getSettings()->getExecutionController()->notifyNew(*_model);
  }
  return _model;
}

QorKalModelI* QorKalRunConfigurationI::makeKalModel() {
  QorKalErrorHandlerI* handler = getErrorHandler();
  if (_source) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalSettingsI* settings = getSettings();
  if (!_definition) {
    QorKalResourceResolverI* resolver = settings->getResourceResolver();
    if (!resolver) throw QorKalAssertFailed(__FILE__, __LINE__);
    _source = resolver->resolveModelSource(_basePath, _modelPath);
    _ownedDefinition = new QorKalModelDefinitionI(*_source, *settings);
    _definition = _ownedDefinition;
  }
  _definition->read();
  if (!handler->ok()) return nullptr;
  if (_vorax && !_definition->checkUsing(QorKalModelDefinitionI::VORAX))
    throw QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, "VORAX", _definition->getAlgorithmName());
  if (_cp) checkCP();
  QorKalModelI* model = nullptr;
  if (_definition->isUsingCP()) {
    QorCPI* cp = getCP();
    cp->setParameter(kLogVerbosity, kLogVerbosityNormal);
    model = QorKalModel(settings, _definition, cp).getImpl();
  } else {
    QorVoraxI* solver = getVorax();
    model = new (_definition->getEnv()) QorKalVoraxModelI(getEnv(), _definition, solver, settings);
  }
  if (!model) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalResourceResolverI* resolver = settings->getResourceResolver();
  if (!QorKalResourceResolverI::_dataFileReaderMaker) QorKalResourceResolverI::_dataFileReaderMaker = MakeDataFileReader;
  if (_dataElements) {
    model->addDataSource(_dataElements);
    return model;
  }
  for (const char* path : _dataPaths) {
    QorKalDataSourceI* source = resolver->resolveDataSource(_basePath, path);
    _dataSources.push_back(source);
    model->addDataSource(source);
  }
  return model;
}

void QorKalRunConfigurationI::end() {
  if (getEnv()->isEnding()) return;
  QorKalExecutionControllerI* controller = _settings ? _settings->getExecutionController() : nullptr;
  if (_ownedVorax && controller) controller->notifyEnd(*_ownedVorax);
  if (_ownedCP && controller) controller->notifyEnd(*static_cast<QorAlgorithmI*>(_ownedCP));
  if (_model) {
    if (controller) controller->notifyEnd(*_model);
    delete _model;
    _model = nullptr;
  }
  for (QorKalDataSourceI* source : _dataSources) delete source;
  _dataSources.clear();
  if (_ownedDefinition) {
    if (_definition == _ownedDefinition) _definition = nullptr;
    delete _ownedDefinition;
    _ownedDefinition = nullptr;
  }
  delete _source;
  _source = nullptr;
  if (_ownedHandler) {
    if (_handler == _ownedHandler) _handler = nullptr;
    delete _ownedHandler;
    _ownedHandler = nullptr;
  }
  _dataPaths.clear();
  if (_ownedVorax) {
    if (_vorax == _ownedVorax) _vorax = nullptr;
    QorVorax(_ownedVorax).end();
    _ownedVorax = nullptr;
  }
  endOwnedCP();
  if (_settings) {
    _settings->decrementRefCount();
    _settings = nullptr;
  }
}
