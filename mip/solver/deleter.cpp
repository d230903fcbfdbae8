// The empty deleter: ends objects at once while the solver object extracts or solves.
#include "modelling/env/destroyable.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"
#include "mip/solver/solver.h"
#include "mip/solver/deleter.h"

VrxEmptyDeleterI::VrxEmptyDeleterI(QorEnvI* e, long flag) : QorBaseDeleterI(e), removeFromAllFirst(flag), env(e) {}

void VrxEmptyDeleterI::end(QorExtractableI* object, long keep) {
  if (!object) return;
  if (removeFromAllFirst) {
    QorExtractableArray a(QorEnv(env), 1);
    a[0] = object;
    env->removeFromAll(a);
    a.end();
  }
  env->finit(object);
  if (!keep) delete object;
}

void VrxEmptyDeleterI::end(QorExtractableArray objects, long keep) {
  if (removeFromAllFirst) env->removeFromAll(objects);
  for (long i = 0; i < objects.getSize(); ++i) {
    QorExtractableI* x = objects[i];
    if (!x) continue;
    env->finit(x);
    if (!keep) delete x;
  }
}

void QorVoraxI::setEmptyDeleter(long flag) {
  QorEnvI* e = getEnv();
  if (e->getDeleter()) return;
  VrxEmptyDeleterI* d = nullptr;
  try {
    d = new (e) VrxEmptyDeleterI(e, flag);
  } catch (...) {
    throw QorMemoryException();
  }
  e->setDeleter(d);
}

void QorVoraxI::unsetDeleter() { getEnv()->unsetDeleter(); }
