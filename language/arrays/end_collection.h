// The environment's single callback through which shared sets and tuple
// schemas are let go by their holders.
#pragma once

#include "modelling/env/destroyable.h"

class QorEndCollectionCallbackI : public QorDestroyableI {
  QOR_RTTI_DECL(QorEndCollectionCallbackI, QorDestroyableI)
 public:
  explicit QorEndCollectionCallbackI(QorEnvI* env) : QorDestroyableI(env) {}
  ~QorEndCollectionCallbackI() override {}

  // One more holder of collection (null ignored).
  virtual void shareCollection(const QorRttiEnvObjectI* collection) = 0;
  // One holder less; the collection ends with its last holder (null ignored).
  virtual void endCollection(const QorRttiEnvObjectI* collection) = 0;
  virtual bool isSharing(const QorRttiEnvObjectI* collection) const = 0;
  // The same question for the collections of the counter's special table.
  virtual bool isSharingSpecial(const QorRttiEnvObjectI* collection) const = 0;
  // Records that object depends on dependency.
  virtual void addDependency(const QorRttiEnvObjectI* object, const QorRttiEnvObjectI* dependency) = 0;

  static void Register(QorEnvI* env, QorEndCollectionCallbackI* callback);
  static void Unregister(QorEnvI* env, QorEndCollectionCallbackI* callback);
  static bool HasInstance(QorEnvI* env);
  static QorEndCollectionCallbackI* GetInstance(QorEnvI* env);
};
