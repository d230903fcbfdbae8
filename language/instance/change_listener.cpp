#include "language/instance/change_listener.h"

#include "language/instance/model.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/change.h"

ChangeListenerNotifierPlugIn::ChangeListenerNotifierPlugIn(QorEnvI* env, QorAlgorithmI* algorithm,
                                                           QorKalModelI* model)
    : QorNotifiedPlugIn(env, algorithm), _model(model) {}

ChangeListenerNotifierPlugIn* ChangeListenerNotifierPlugIn::Install(QorAlgorithmI* algorithm, QorKalModelI* model) {
  QorEnvI* env = algorithm->getEnv();
  auto* plugIn = new (env) ChangeListenerNotifierPlugIn(env, algorithm, model);
  env->getPlugInManager()->addNotified(plugIn);
  plugIn->_listed = true;
  return plugIn;
}

void ChangeListenerNotifierPlugIn::apply(const QorChange& change, const QorExtractableI*) {
  // A detached listener stays listed until its instance ends; it ignores every notice.
  if (_detached || !_model) return;
  if (dynamic_cast<const QorRemoveFromAllChange*>(&change) || dynamic_cast<const QorDestroyExtractableArray*>(&change))
    return;
  _model->clearElementCache(0L);
}

void ChangeListenerNotifierPlugIn::removeAlgorithm(QorAlgorithmI* algorithm) {
  if (!algorithm || algorithm != getAlgorithm()) return;
  setAlgorithm(nullptr);
  _detached = true;
  if (_model) _model->removeAlgorithm(algorithm);
}

void ChangeListenerNotifierPlugIn::detachFromEnv() {
  if (_listed) getEnv()->getPlugInManager()->removeNotified(this);
  _listed = false;
  _detached = true;
  _model = nullptr;
}
