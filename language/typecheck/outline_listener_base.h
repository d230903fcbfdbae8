// Base of outline listeners that register with a model definition for their
// whole life and receive the outline through plain hooks.
#pragma once

#include "language/typecheck/outline.h"

class QorEnvI;
class QorKalModelDefinitionI;

class QorKalOutlineListenerBaseI : public QorKalOutlineListenerI {
public:
  // A missing model definition raises QorKalImplMissing; nothing is registered.
  QorKalOutlineListenerBaseI(QorEnvI* env, QorKalModelDefinitionI* modelDefinition, long verbose);
  ~QorKalOutlineListenerBaseI() override;
  QorKalOutlineListenerBaseI(const QorKalOutlineListenerBaseI&) = delete;
  QorKalOutlineListenerBaseI& operator=(const QorKalOutlineListenerBaseI&) = delete;

  bool isVerbose() const override { return verbose != 0; }
  void notifyElementDefinition(const QorKalElementDefinitionI& definition) override {
    onElementDefinition(definition);
  }
  void notifyPushConstraint(const char* name, const QorKalSrcLoc& location) override {
    onPushConstraint(name, location);
  }
  void notifyExecute(const char* name, const QorKalSrcLoc& location) override { onExecute(name, location); }
  void notifyAssert(const char* name, const QorKalSrcLoc& location) override { onAssert(name, location); }
  void notifyObjective(long simple, long minimize, const QorKalSrcLoc& location) override {
    onObjective(simple, minimize, location);
  }

  virtual void onElementDefinition(const QorKalElementDefinitionI& definition) = 0;
  virtual void onPushConstraint(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void onExecute(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void onAssert(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void onObjective(long simple, long minimize, const QorKalSrcLoc& location) = 0;

  QorEnvI* getEnv() const { return env; }
  QorKalModelDefinitionI* getModelDefinition() const { return modelDefinition; }

private:
  QorEnvI* env;
  QorKalModelDefinitionI* modelDefinition;
  long verbose;
};
