#include "modelling/objects/change.h"

#include "modelling/env/algorithm.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/objects/model.h"

QOR_CHANGE_HOOK_IMPL(QorRemoveFromAllChange)
QOR_CHANGE_HOOK_IMPL(QorDestroyExtractable)
QOR_CHANGE_HOOK_IMPL(QorSetNameChange)
QOR_CHANGE_HOOK_IMPL(QorSetNameArrayChange)
QOR_CHANGE_HOOK_IMPL(QorDestroyExtractableArray)
QOR_CHANGE_HOOK_IMPL(QorAddToModel)
QOR_CHANGE_HOOK_IMPL(QorAddOneToModel)
QOR_CHANGE_HOOK_IMPL(QorRemoveFromModel)

void QorRemoveFromAllChange::visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor*) const {
  QorBaseDeleterI* deleter = env ? env->getDeleter() : nullptr;
  if (!deleter) return;
  if (target) {
    deleter->removeFromAll(target->getId());
    return;
  }
  long n = _array.getSize();
  for (long i = 0; i < n; ++i)
    if (_array[i]) deleter->removeFromAll(_array[i]->getId());
}

QorAddToModel::~QorAddToModel() {
  if (_ownsArray && _array.getImpl()) {
    QorExtractableArray a = _array;
    a.end();
  }
}

void QorAddToModel::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->addSubExtractable(target, _array);
}

QorExtractableI* QorAddToModel::getChangedExtractable() const { return _model; }

void QorAddOneToModel::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->addSubExtractable(target, _added);
}

QorExtractableI* QorAddOneToModel::getChangedExtractable() const { return _model; }

QorRemoveFromModel::~QorRemoveFromModel() {
  if (_ownsArray && _array.getImpl()) {
    QorExtractableArray a = _array;
    a.end();
  }
}

void QorRemoveFromModel::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _array);
}

QorExtractableI* QorRemoveFromModel::getChangedExtractable() const { return _model; }

QorEnvI* QorAddExtractable::getEnv() const {
  QorExtractableI* w = what();
  return w ? w->getEnv() : nullptr;
}

void QorAddExtractable::install(QorExtractableI* object) const {
  if (!object) throw CannotAddExtractableException();
  QorEnvI* env = getEnv();
  if (!env) env = object->getEnv();
  QorAddExtractable* n = const_cast<QorAddExtractable*>(this);
  while (n) {
    n->setObj(object);
    n->apply();
    QorExtractableI* container = n->what();
    if (container)
      env->change(container, *n);
    else
      env->change(*n);
    QorAddExtractable* next = n->_next;
    n->_next = nullptr;
    n = next;
  }
}
