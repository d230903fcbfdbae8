#include "language/arrays/end_collection.h"

#include "modelling/env/env.h"

void QorEndCollectionCallbackI::Register(QorEnvI* env, QorEndCollectionCallbackI* callback) {
  void* current = env->getEndCollectionCallback();
  if (current && current != callback) throw QorWrongUsage("QorEndCollectionCallbackI::Register : callback is already set");
  env->setEndCollectionCallback(callback);
}

void QorEndCollectionCallbackI::Unregister(QorEnvI* env, QorEndCollectionCallbackI*) {
  env->setEndCollectionCallback(nullptr);
}

bool QorEndCollectionCallbackI::HasInstance(QorEnvI* env) { return env->getEndCollectionCallback() != nullptr; }

QorEndCollectionCallbackI* QorEndCollectionCallbackI::GetInstance(QorEnvI* env) {
  return static_cast<QorEndCollectionCallbackI*>(env->getEndCollectionCallback());
}
