#include "modelling/objects/model.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorModelI)

QorModelI::QorModelI(QorEnvI* env, const char* name) : QorExtractableI(env, name) {}

QorModelI::~QorModelI() {
  if (_list.getEnv()) _list.clear();
}

QorExtractableI* QorModelI::add(QorExtractableI* x) {
  _list.append(x->getEnv(), x);
  QorAddOneToModel notice(this, x);
  notify(notice);
  return x;
}

const QorExtractableArray& QorModelI::add(const QorExtractableArray& array) {
  long n = array.getSize();
  if (n == 0) return array;
  QorEnvI* env = _list.getEnv() ? _list.getEnv() : array.getEnvI();
  for (long i = 0; i < n; ++i)
    if (array[i]) _list.append(env, array[i]);
  QorAddToModel notice(this, array, 0);
  notify(notice);
  return array;
}

void QorModelI::remove(QorExtractableI* x) {
  if (!_list.getEnv() || !_list.removeFirst(x)) return;
  QorExtractableArray removed(QorEnv(_env), 0);
  removed.add(x);
  QorRemoveFromModel notice(this, removed, 1);
  notify(notice);
}

void QorModelI::remove(QorExtractableArray array) {
  if (array.getSize() == 0 || !_list.getEnv()) return;
  QorExtractableArray removed(QorEnv(array.getEnvI()), 0);
  try {
    _list.remove(array, removed);
    if (removed.getSize() > 0) {
      QorRemoveFromModel notice(this, removed, 0);
      notify(notice);
    }
  } catch (...) {
    removed.end();
    throw;
  }
  removed.end();
}

void QorModelI::atRemove(QorExtractableI*, void*) {
  if (_list.getEnv()) _list.dropMarked();
}

void QorModelI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) v->visitChildren(this, c->elem);
  v->endVisit(this);
}

void QorModelI::display(std::ostream& os) const {
  os << "QorModel ";
  if (getName())
    os << getName();
  else
    os << "model" << getId();
  os << " = {" << std::endl;
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) {
    c->elem->display(os);
    os << std::endl;
  }
  os << "}" << std::endl;
}

QorExtractableI* QorModelI::makeClone(QorEnvI* env) const {
  QorModelI* m = new (env) QorModelI(env);
  long took = QorBeginCloning(env);
  try {
    for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) m->add(QorCloneIn(env, c->elem));
  } catch (...) {
    QorEndCloning(env, took);
    throw;
  }
  QorEndCloning(env, took);
  return m;
}

// --- handle --------------------------------------------------------------------------

QorModel::QorModel(QorEnv env, const char* name) : QorExtractable(new (env.getImpl()) QorModelI(env.getImpl(), name)) {}

QorExtractable QorModel::add(QorExtractable x) const {
  if (!_impl) throw QorEmptyHandleException("trying to add to an empty handle QorModel");
  if (!x.getImpl()) throw QorEmptyHandleException("trying to add an empty handle extractable");
  getImpl()->add(x.getImpl());
  return x;
}

const QorExtractableArray& QorModel::add(const QorExtractableArray& a) const {
  if (!_impl) throw QorEmptyHandleException("trying to add 0 extractor handle");
  if (!a.getImpl()) throw QorEmptyHandleException("Using empty QorExtractableArray handle.");
  return getImpl()->add(a);
}

void QorModel::remove(QorExtractable x) const {
  if (!_impl) throw QorEmptyHandleException("trying to remove 0 extractor handle");
  if (!x.getImpl()) throw QorEmptyHandleException("trying to remove 0 extractable handle");
  getImpl()->remove(x.getImpl());
}

void QorModel::remove(QorExtractableArray a) const {
  if (!_impl) throw QorEmptyHandleException("trying to remove 0 extractor handle");
  if (!a.getImpl()) throw QorEmptyHandleException("Using empty QorExtractableArray handle.");
  getImpl()->remove(a);
}

void QorModel::expand(QorExtractable x, const char* a, const char* b) const {
  if (!_impl) throw QorEmptyHandleException("Expanding to an empty QorModel handle.");
  if (!x.getImpl()) throw QorEmptyHandleException("trying to expand an empty extractable handle");
  x.getImpl()->expandTo(getImpl(), a, b);
}
