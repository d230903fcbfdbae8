#include "language/instance/execution_controller_base.h"

#include <ostream>

#include "language/builder/factory.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "vorax.h"

// --- forwarding controller ---

std::ostream& QorKalExecutionControllerBaseI::getOut() {
  return _delegate ? _delegate->getOut() : getEnv()->out();
}

long QorKalExecutionControllerBaseI::overrideBlock(const char* name) {
  return _delegate ? _delegate->overrideBlock(name) : 0;
}

long QorKalExecutionControllerBaseI::overrideMain(long& status) {
  return _delegate ? _delegate->overrideMain(status) : 0;
}

void QorKalExecutionControllerBaseI::enableAbort(long on) {
  if (_delegate) _delegate->enableAbort(on);
}

void QorKalExecutionControllerBaseI::abort() {
  if (_delegate) _delegate->abort();
}

void QorKalExecutionControllerBaseI::notifyNew(const QorKalModelI& model) {
  if (_delegate) _delegate->notifyNew(model);
  notifyNew(QorKalModel(const_cast<QorKalModelI*>(&model)));
}
void QorKalExecutionControllerBaseI::notifyEnd(const QorKalModelI& model) {
  if (_delegate) _delegate->notifyEnd(model);
  notifyEnd(QorKalModel(const_cast<QorKalModelI*>(&model)));
}
void QorKalExecutionControllerBaseI::notifyCall(const QorKalModelI& model) {
  if (_delegate) _delegate->notifyCall(model);
  notifyCall(QorKalModel(const_cast<QorKalModelI*>(&model)));
}
void QorKalExecutionControllerBaseI::notifyReturn(const QorKalModelI& model, long status) {
  if (_delegate) _delegate->notifyReturn(model, status);
  notifyReturn(QorKalModel(const_cast<QorKalModelI*>(&model)), status);
}

int QorKalExecutionControllerBaseI::KindOf(QorAlgorithmI& algorithm) {
  long type = QorKalKorvelFactory::GetAlgorithmType(&algorithm);
  if (type == 1 || type == 2) return 1;
  if (type == 3) return 3;
  return 0;
}

void QorKalExecutionControllerBaseI::notifyNew(QorAlgorithmI& algorithm) {
  if (_delegate) _delegate->notifyNew(algorithm);
  switch (KindOf(algorithm)) {
    case 1: notifyNew(QorVorax(static_cast<QorVoraxI*>(&algorithm))); break;
    case 3:
      if (QorCP cp = QorCP::FromAlgorithm(&algorithm); cp.getImpl()) notifyNew(cp);
      break;
    default: break;
  }
}
void QorKalExecutionControllerBaseI::notifyEnd(QorAlgorithmI& algorithm) {
  if (_delegate) _delegate->notifyEnd(algorithm);
  switch (KindOf(algorithm)) {
    case 1: notifyEnd(QorVorax(static_cast<QorVoraxI*>(&algorithm))); break;
    case 3:
      if (QorCP cp = QorCP::FromAlgorithm(&algorithm); cp.getImpl()) notifyEnd(cp);
      break;
    default: break;
  }
}
void QorKalExecutionControllerBaseI::notifyCall(QorAlgorithmI& algorithm) {
  if (_delegate) _delegate->notifyCall(algorithm);
  switch (KindOf(algorithm)) {
    case 1: notifyCall(QorVorax(static_cast<QorVoraxI*>(&algorithm))); break;
    case 3:
      if (QorCP cp = QorCP::FromAlgorithm(&algorithm); cp.getImpl()) notifyCall(cp);
      break;
    default: break;
  }
}
void QorKalExecutionControllerBaseI::notifyReturn(QorAlgorithmI& algorithm, long status) {
  if (_delegate) _delegate->notifyReturn(algorithm, status);
  switch (KindOf(algorithm)) {
    case 1: notifyReturn(QorVorax(static_cast<QorVoraxI*>(&algorithm)), status); break;
    case 3:
      if (QorCP cp = QorCP::FromAlgorithm(&algorithm); cp.getImpl()) notifyReturn(cp, status);
      break;
    default: break;
  }
}

// --- handle ---

QorKalExecutionControllerBaseI* QorKalExecutionController::impl() const {
  if (!_impl) throw QorKalImplMissing(__FILE__, __LINE__);
  return _impl;
}

namespace {

const QorKalModelI& modelOf(QorKalModel model) {
  if (!model.getImpl()) throw QorKalImplMissing(__FILE__, __LINE__);
  return *model.getImpl();
}

QorAlgorithmI& algorithmOf(QorVorax solver) { return *solver.getImpl(); }
QorAlgorithmI& algorithmOf(QorCP cp) { return *cp.getImpl(); }

}  // namespace

void QorKalExecutionController::notifyNew(QorKalModel model) const { impl()->notifyNew(modelOf(model)); }
void QorKalExecutionController::notifyEnd(QorKalModel model) const { impl()->notifyEnd(modelOf(model)); }
void QorKalExecutionController::notifyCall(QorKalModel model) const { impl()->notifyCall(modelOf(model)); }
void QorKalExecutionController::notifyReturn(QorKalModel model, long status) const {
  impl()->notifyReturn(modelOf(model), status);
}
void QorKalExecutionController::notifyNew(QorVorax solver) const { impl()->notifyNew(algorithmOf(solver)); }
void QorKalExecutionController::notifyEnd(QorVorax solver) const { impl()->notifyEnd(algorithmOf(solver)); }
void QorKalExecutionController::notifyCall(QorVorax solver) const { impl()->notifyCall(algorithmOf(solver)); }
void QorKalExecutionController::notifyReturn(QorVorax solver, long status) const {
  impl()->notifyReturn(algorithmOf(solver), status);
}
void QorKalExecutionController::notifyNew(QorCP cp) const { impl()->notifyNew(algorithmOf(cp)); }
void QorKalExecutionController::notifyEnd(QorCP cp) const { impl()->notifyEnd(algorithmOf(cp)); }
void QorKalExecutionController::notifyCall(QorCP cp) const { impl()->notifyCall(algorithmOf(cp)); }
void QorKalExecutionController::notifyReturn(QorCP cp, long status) const {
  impl()->notifyReturn(algorithmOf(cp), status);
}

// --- MIP solver aborter ---

namespace {

const char* const PROPERTY_ABORTER = "__KAL_aborter";

}  // namespace

QorVoraxAborterI* QorKalGetVoraxAborter(const QorVoraxI* solver) {
  if (!solver || !solver->hasProperty(PROPERTY_ABORTER)) return nullptr;
  return static_cast<QorVoraxAborterI*>(solver->getAnyProperty(PROPERTY_ABORTER));
}

void QorKalUseVoraxAborter(QorVoraxI* solver, QorVoraxAborterI* aborter) {
  if (!solver) return;
  if (solver->hasProperty(PROPERTY_ABORTER)) solver->removeProperty(PROPERTY_ABORTER);
  if (vrxenv* library = solver->getVoraxEnv()) VRXsetterminate(library, aborter ? aborter->getFlag() : nullptr);
  if (aborter) solver->setAnyProperty(PROPERTY_ABORTER, aborter);
}

// --- answers for the abort helper ---

void QorKalInstallRunServices() {
  QorKalRunServices& s = QorKalAbortHelper::_services;
  if (s.getSettings) return;
  s.getSettings = [](const QorKalModelI& model) { return model.getSettings(); };
  s.getErrorHandler = [](const QorKalModelI& model) { return model.getErrorHandler(); };
  s.getEnv = [](const QorKalModelI& model) { return model.getEnv(); };
  s.getAttachedKal = [](QorAlgorithmI& algorithm) -> const QorKalModelI* {
    return QorKalKorvelFactory::GetAttachedKal(&algorithm);
  };
  s.getVorax = [](const QorKalModelI& model) -> void* { return model.hasVorax() ? model.getVorax() : nullptr; };
  s.getCP = [](const QorKalModelI& model) -> void* { return model.hasCP() ? model.getCP() : nullptr; };
  // Only MIP solver objects reach the tables: no constraint engine in this build.
  s.getSolverEnv = [](void* solver) { return static_cast<QorVoraxI*>(solver)->getEnv(); };
  s.hasAborter = [](void* solver) { return QorKalGetVoraxAborter(static_cast<QorVoraxI*>(solver)) != nullptr; };
  s.useNewAborter = [](void* solver) {
    auto* vorax = static_cast<QorVoraxI*>(solver);
    QorKalUseVoraxAborter(vorax, new (vorax->getEnv()) QorVoraxAborterI(vorax->getEnv()));
  };
  s.abortVorax = [](void* solver) {
    if (QorVoraxAborterI* aborter = QorKalGetVoraxAborter(static_cast<QorVoraxI*>(solver))) aborter->abort();
  };
  s.abortCP = [](void*) {};
}
