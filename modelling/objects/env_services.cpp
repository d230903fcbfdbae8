// Bridges from the model objects to environment services (see env_services.h).
#include "modelling/objects/env_services.h"


#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/hash.h"
#include "modelling/objects/extractable.h"

long QorBeginCloning(QorEnvI* target) { return target->lockCloning(); }

void QorEndCloning(QorEnvI* target, long took) {
  if (took) target->unlockCloning();
}

QorExtractableI* QorCloneIn(QorEnvI* target, const QorExtractableI* x) {
  return target->getClone(const_cast<QorExtractableI*>(x));
}

int QorLookupDecisionExpr(QorEnvI* env, const QorExtractableI* x) {
  QorAny2BoolHashTable* map = env->getDecisionExprMapOrNull();
  if (!map) return -1;
  long value = 0;
  if (map->find(const_cast<QorExtractableI*>(x), value) != 0) return -1;  // 0 means found
  return value ? 1 : 0;
}

void QorRecordDecisionExpr(QorEnvI* env, const QorExtractableI* x, bool value) {
  QorAny2BoolHashTable* map = env->getDecisionExprMap();
  void* key = const_cast<QorExtractableI*>(x);
  map->remove(key);
  map->addWithoutCheck(key, value ? 1 : 0);
}

void QorForgetDecisionExpr(QorEnvI* env, const QorExtractableI* x) {
  if (env->isEnding()) return;
  QorAny2BoolHashTable* map = env->getDecisionExprMapOrNull();
  if (map) map->remove(const_cast<QorExtractableI*>(x));
}

void QorExpandInto(QorEnvI* env, QorModelI* model, const QorExtractableI* x, const char* a, const char* b) {
  QorExpanderI* expander = env->getExpander();
  if (!expander) throw QorNotImplemented("QorExtractableI::expandTo: no expander");
  expander->expand(model, x, a, b);
}

