#include "modelling/env/clone.h"

#include <new>

#include "modelling/env/algorithm.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/collections/collection.h"
#include "modelling/objects/extractable.h"

QorCloneManager::QorCloneManager(QorEnvI* env)
    : _env(env), _lock(0), _clones(nullptr), _recorded(nullptr), _expander(nullptr) {
  _clones = new (env) QorArrayI(env, 0, 8);
  try {
    _recorded = new (env) QorArrayI(env, 0, 8);
  } catch (...) {
    delete _clones;
    throw;
  }
}

QorCloneManager::~QorCloneManager() {
  delete _recorded;
  delete _clones;
}

long QorCloneManager::lock() {
  if (_lock) return 0;
  _lock = 1;
  return 1;
}

void QorCloneManager::unlock() {
  _lock = 0;
  clear();
}

long QorCloneManager::lockLevel() const { return _recorded->getSize(); }

void QorCloneManager::clear() {
  for (long i = 0; i < _recorded->getSize(); ++i) _clones->at<QorExtractableI*>(_recorded->at<long>(i)) = nullptr;
  _recorded->clear();
  _expander = nullptr;
}

void QorCloneManager::clearLevel(long level) {
  long n = _recorded->getSize();
  if (level >= n) return;
  for (long i = level; i < n; ++i) _clones->at<QorExtractableI*>(_recorded->at<long>(i)) = nullptr;
  _recorded->setSize(level);
}

void QorCloneManager::setMaxId(long id) {
  long n = _clones->getSize();
  if (id < n) return;
  QorLocalEnvI* local = _env->getLocalEnv();
  _env->setLocalEnv(nullptr);
  try {
    _clones->setSize(id + 1);
  } catch (...) {
    _env->setLocalEnv(local);
    throw;
  }
  _env->setLocalEnv(local);
  for (long i = n; i <= id; ++i) _clones->at<QorExtractableI*>(i) = nullptr;
}

QorExtractableI* QorCloneManager::getClone(QorExtractableI* x) {
  long took = lock();
  long id = x->getId();
  setMaxId(id);
  QorExtractableI* c = _clones->at<QorExtractableI*>(id);
  if (!c) {
    if (_expander) c = _expander->substitute(x);
    if (!c) c = x->makeClone(_env);
    _clones->at<QorExtractableI*>(id) = c;
    _recorded->add<long>(id);
  }
  if (took) unlock();
  return c;
}

void QorCloneManager::setClone(QorExtractableI* x, QorExtractableI* copy) {
  long id = x->getId();
  setMaxId(id);
  _clones->at<QorExtractableI*>(id) = copy;
  _recorded->add<long>(id);
}

bool QorCloneManager::hasClone(QorExtractableI* x) const {
  long id = x->getId();
  return id >= 0 && id < _clones->getSize() && _clones->at<QorExtractableI*>(id) != nullptr;
}

long QorCloneManager::pushExpander() {
  if (_expander) return 0;
  _expander = _env->getExpander();
  return 1;
}

// --- environment side ---

void (*QorEnvI::KalCloneHook)(QorRttiEnvObjectI* object) = nullptr;

QorCloneManager* QorEnvI::getOrMakeCloneManager() {
  if (!_cloneManager) {
    // The manager itself lives on the process heap; its arrays in the environment.
    QorCloneManager* m = static_cast<QorCloneManager*>(::operator new(sizeof(QorCloneManager), std::nothrow));
    if (!m) throw QorMemoryException();
    try {
      new (m) QorCloneManager(this);
    } catch (...) {
      ::operator delete(m);
      throw;
    }
    _cloneManager = m;
  }
  return _cloneManager;
}

QorExtractableI* QorEnvI::getClone(QorExtractableI* x) {
  if (!x) return nullptr;
  return getOrMakeCloneManager()->getClone(x);
}

void QorEnvI::setClone(QorExtractableI* x, QorExtractableI* copy) { getOrMakeCloneManager()->setClone(x, copy); }

QorExtractableI* QorEnvI::substitute(QorExtractableI* x) {
  if (!x) return nullptr;
  QorCloneManager* m = getOrMakeCloneManager();
  long pushed = m->pushExpander();
  QorExtractableI* c = m->getClone(x);
  if (pushed) m->setExpander(nullptr);
  return c;
}

bool QorEnvI::hasClone(QorExtractableI* x) const { return x && _cloneManager && _cloneManager->hasClone(x); }
long QorEnvI::isCloningLocked() const { return _cloneManager ? _cloneManager->isLocked() : 0; }
long QorEnvI::lockCloning() { return getOrMakeCloneManager()->lock(); }
void QorEnvI::unlockCloning() { getOrMakeCloneManager()->unlock(); }
long QorEnvI::lockCloningLevel() { return getOrMakeCloneManager()->lockLevel(); }
void QorEnvI::unlockCloningLevel(long level) { getOrMakeCloneManager()->unlockLevel(level); }

QorRttiEnvObjectI* QorEnvI::getKalClone(QorRttiEnvObjectI* object) {
  if (!object) return nullptr;
  if (object->isType(QorDataCollectionI::GetTypeInfo())) {
    QorDataCollectionI* c = static_cast<QorDataCollectionI*>(object);
    if (c->getLockCount() <= 0) c->setLockable(true);
  }
  if (KalCloneHook) KalCloneHook(object);
  return object->makeKalClone(this);
}
