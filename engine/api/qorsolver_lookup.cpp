// Object lookup of the solver object, by name and by modelling object, and the
// send-back callback.
#include "engine/api/qorsolver_internal.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/services.h"
#include "engine/core/instance/timer.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/node.h"
#include "engine/model/var_nodes.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

// --- by name ---

QacLaObject* QorCPI::getLayerObjectByName(const char* name) const {
  if (!name) throw QorCP::Exception(-1, "Specified name was not found in the model.");
  QacLaObject* node = _layerModel->findObjectByName(name);
  if (!node) throw QacLaErrorReporter::exceptionModelObjectNotFound(name);
  return node;
}

QorExtractableI* QorCPI::getQorIntVar(const char* name) const {
  const QacLaObject* node = getLayerObjectByName(name);
  if (node->getType() != QacLaType::IntVar)
    throw QorCP::Exception(-1, "QorCP::getQorIntVar: Wrong type: not an integer variable.");
  return getModelData(node);
}

QorExtractableI* QorCPI::getQorIntVar(const QacLaIntVar* node) const {
  return getModelData(node);
}

const QacLaObject* QorCPI::findNamedNode(const char* name, long type, const char* kind) const {
  const QacLaObject* node = name ? _layerModel->findObjectByName(name) : nullptr;
  if (node && type >= 0 && long(node->getType()) != type) node = nullptr;
  if (!node) throw QorCP::NoSuchXException(kind, name);
  return node;
}

// A named node passes when its modelling object passes; a node without one
// (read from a file, or built directly) must have been converted.
const QacLaObject* QorCPI::checkNamedNode(const QacLaObject* node, const char* message) const {
  if (const QorExtractableI* object = getModelData(node)) {
    checkExtracted(object, message);
  } else if (!_serviceEngine->contains(node)) {
    throw QorCP::ObjectNotExtracted(this, nullptr, nullptr);
  }
  return node;
}

const QacLaObject* QorCPI::getLayerObjectSafely(const char* name, const char* message) const {
  return checkNamedNode(findNamedNode(name, -1, "var"), message);
}

const QacLaObject* QorCPI::getLayerIntVarSafely(const char* name, const char* message) const {
  return checkNamedNode(findNamedNode(name, long(QacLaType::IntVar), "int var"), message);
}

const QacLaObject* QorCPI::getLayerFloatVarSafely(const char* name, const char* message) const {
  return checkNamedNode(findNamedNode(name, long(QacLaType::FloatVar), "float var"), message);
}

const QacLaObject* QorCPI::getLayerIntervalSafely(const char* name, const char* message) const {
  return checkNamedNode(findNamedNode(name, long(QacLaType::IntervalVar), "interval var"), message);
}

// --- by object ---

void QorCPI::checkExtracted(const QorExtractableI* object, const char* message) const {
  if (!object) throw QorCP::EmptyHandle(message);
  const QacLaObject* node = getLayerData(object);
  if (!node || !_serviceEngine->contains(node)) throw QorCP::ObjectNotExtracted(this, object, nullptr);
}

const QacLaObject* QorCPI::getLayerObjectSafely(const QorExtractableI* object, const char* message) const {
  checkExtracted(object, message);
  return getLayerData(object);
}

const QacLaObject* QorCPI::getLayerIntVarSafely(const QorNumVarI* var, const char* message) const {
  return getLayerObjectSafely(var, message);
}

const QacLaObject* QorCPI::getLayerFloatVarSafely(const QorNumVarI* var, const char* message) const {
  return getLayerObjectSafely(var, message);
}

// --- whole-model lists ---

QorIntVarArray QorCPI::getAllQorIntVars() const {
  _engineInstance->syncWithModelIfNecessary();
  QorIntVarArray vars{QorEnv(getEnv())};
  for (const QacLaObject* node : _layerModel->getNodeTable()) {
    if (!node || node->getType() != QacLaType::IntVar || !node->hasFlag(QacLaObject::Persistent)) continue;
    QorExtractableI* object = getModelData(node);
    if (object && object->isType(QorNumVarI::GetTypeInfo())) vars.add(QorIntVar(static_cast<QorNumVarI*>(object)));
  }
  return vars;
}

QorNumVarArray QorCPI::getAllQorFloatVars() const {
  _engineInstance->syncWithModelIfNecessary();
  QorNumVarArray vars{QorEnv(getEnv())};
  for (const QacLaObject* node : _layerModel->getNodeTable()) {
    if (!node || node->getType() != QacLaType::FloatVar || !node->hasFlag(QacLaObject::Persistent)) continue;
    QorExtractableI* object = getModelData(node);
    if (object && object->isType(QorNumVarI::GetTypeInfo())) vars.add(QorNumVar(static_cast<QorNumVarI*>(object)));
  }
  return vars;
}

// --- send-back callback ---

QorIndexVarHash::QorIndexVarHash(QorCP cp, double period) : _cp(cp.getImpl()) {
  if (!_cp) throw QorCP::EmptyHandle("QorCP is an empty handle");
  _cp->_sendBackCallback = this;
  _cp->_sendBackPeriod = period > 0.1 ? period : 0.1;
  _cp->_lastSendBack = 0;
}

void QorIndexVarHash::reset() {
  if (!_cp) return;
  if (_cp->_sendBackCallback == this) {
    _cp->_sendBackCallback = nullptr;
    _cp->_sendBackPeriod = 0.1;
    _cp->_lastSendBack = 0;
  }
  _cp = nullptr;
}

void QorCPI::sendBack(long reason) {
  if (!_sendBackCallback) return;
  const double t = QacZTRElapsedTime();
  if (reason == 1) {
    if (!(_lastSendBack + _sendBackPeriod < t)) return;
  } else if (reason != 0 && reason != 2) {
    return;
  }
  QacConsole* console = getConsole();
  QacConsole::Use use(console);
  if (reason == 1 && !(_lastSendBack + _sendBackPeriod < t)) return;
  _lastSendBack = t;
  _sendBackCallback->execute(reason);
}
