// Keeps a generated instance's element cache in step with later changes of
// the model that its algorithm broadcasts.
#pragma once

#include "modelling/env/plugin.h"

class QorKalModelI;

class ChangeListenerNotifierPlugIn : public QorNotifiedPlugIn {
  QOR_RTTI_DECL(ChangeListenerNotifierPlugIn, QorNotifiedPlugIn)
public:
  ChangeListenerNotifierPlugIn(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model);
  // Made in the algorithm's environment and added to its notified plug-ins.
  static ChangeListenerNotifierPlugIn* Install(QorAlgorithmI* algorithm, QorKalModelI* model);

  void apply(const QorChange& change, const QorExtractableI* object) override;
  void removeAlgorithm(QorAlgorithmI* algorithm) override;
  // Leaves the environment's notified plug-ins.
  void detachFromEnv();
  bool isDetached() const { return _detached; }

private:
  QorKalModelI* _model;
  bool _detached = false;
  bool _listed = false;
};
