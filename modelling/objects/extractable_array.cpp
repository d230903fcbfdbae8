#include "modelling/objects/extractable_array.h"

#include <cstdio>
#include <cstring>

#include "modelling/objects/env_services.h"
#include "modelling/objects/model.h"

// --- QorExtractableArray ------------------------------------------------------------

QorExtractableArray::QorExtractableArray(QorEnv env, long n)
    : _impl(new (env.getImpl()->getGeneralAllocator()) QorArrayI(env.getImpl()->getGeneralAllocator(), n, 8)) {}

QorExtractableArray::QorExtractableArray(const QorMemoryManager& m, long n)
    : _impl(new (m.getImpl()) QorArrayI(m.getImpl(), n, 8)) {}

void QorExtractableArray::wrongCount(long k) {
  static const char* const texts[] = {
      "QorExtractableArray::QorExtractableArray: n != 0", "QorExtractableArray::QorExtractableArray: n != 1",
      "QorExtractableArray::QorExtractableArray: n != 2", "QorExtractableArray::QorExtractableArray: n != 3",
      "QorExtractableArray::QorExtractableArray: n != 4", "QorExtractableArray::QorExtractableArray: n != 5",
      "QorExtractableArray::QorExtractableArray: n != 6", "QorExtractableArray::QorExtractableArray: n != 7",
      "QorExtractableArray::QorExtractableArray: n != 8", "QorExtractableArray::QorExtractableArray: n != 9",
      "QorExtractableArray::QorExtractableArray: n != 10"};
  throw QorWrongUsage(texts[k]);
}

QorEnvI* QorExtractableArray::getEnvI() const {
  if (!_impl) throw QorEmptyHandleException();
  QorGenAlloc* a = _impl->getAllocator();
  if (a->isType(QorKorvelAlloc::GetTypeInfo())) return static_cast<QorKorvelAlloc*>(a)->getEnv();
  return _impl->getEnv().getImpl();
}

void QorExtractableArray::add(QorExtractable x) { _impl->add<QorExtractableI*>(x.getImpl()); }

void QorExtractableArray::add(long n, QorExtractable x) {
  for (long i = 0; i < n; ++i) _impl->add<QorExtractableI*>(x.getImpl());
}

void QorExtractableArray::add(QorExtractableArray other) {
  if (other._impl) _impl->addArray(other._impl);
}

void QorExtractableArray::remove(long first, long n) { _impl->remove(first, n); }

void QorExtractableArray::clear() {
  if (_impl) _impl->setSize(0);
}

long QorExtractableArray::find(QorExtractable x) const {
  for (long i = getSize() - 1; i >= 0; --i)
    if ((*this)[i] == x.getImpl()) return i;
  return -1;
}

void QorExtractableArray::removeMarked() {
  long n = getSize(), k = 0;
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = (*this)[i];
    if (x->isMarkedForRemoval()) continue;
    if (k != i) (*this)[k] = x;
    ++k;
  }
  if (k != n) _impl->setSize(k);
}

void QorExtractableArray::replaceByClone(QorEnvI* env) {
  long n = getSize();
  QorEnvI* target = env ? env : getEnvI();
  QorExtractableArray fresh(QorEnv(target), n);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = (*this)[i];
    fresh[i] = x ? QorCloneIn(env ? env : x->getEnv(), x) : nullptr;
  }
  _impl = fresh._impl;
}

void QorExtractableArray::setNames(const char* base) {
  long n = getSize();
  QorEnvI* env = getEnvI();
  for (long i = 0; i < n; ++i) (*this)[i]->setNameNoNotif(nullptr);
  size_t len = std::strlen(base) + 32;
  char* buf = static_cast<char*>(env->alloc(len));
  for (long i = 0; i < n; ++i) {
    std::snprintf(buf, len, "%s(%d)", base, (int)i);
    (*this)[i]->setNameNoNotif(buf);
  }
  env->free(buf, len);
  QorSetNameArrayChange notice(*this);
  env->change(notice);
}

void QorExtractableArray::endElements() {
  if (!_impl) return;
  for (long i = getSize() - 1; i >= 0; --i) {
    QorExtractableI* x = (*this)[i];
    if (!x)
      remove(i, 1);
    else if (x->isModel())
      static_cast<QorModelI*>(x)->clearElements();
  }
  for (long i = getSize() - 1; i >= 0; --i) {
    QorExtractableI* x = (*this)[i];
    if (x->isRefCountedExpr()) {
      remove(i, 1);
      x->end();
    }
  }
  if (getSize() > 0) getEnvI()->removeFromAllAndDestroy(*this, 0, 1);
  _impl->setSize(0);
}

void QorExtractableArray::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

std::ostream& operator<<(std::ostream& os, const QorExtractableArray& a) {
  if (!a.getImpl()) return os;
  QorPrintArrayItems(os, a.getSize(), [&](long i) {
    QorExtractableI* x = a[i];
    if (x) x->display(os);
  });
  return os;
}

// --- QorExtractableList ---------------------------------------------------------------

long QorExtractableList::getSize() const {
  long n = 0;
  for (Cell* c = _first; c; c = c->next) ++n;
  return n;
}

void QorExtractableList::append(QorEnvI* env, QorExtractableI* x) {
  if (!_env) _env = env;
  Cell* c = static_cast<Cell*>(env->alloc(sizeof(Cell)));
  c->next = nullptr;
  c->elem = x;
  env->saveValue(reinterpret_cast<void**>(_last));
  *_last = c;
  _last = &c->next;
}

void QorExtractableList::add(QorExtractableArray array) {
  if (!array.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = _env ? _env : array.getEnvI();
  if (!_env) _env = env;
  long n = array.getSize();
  for (long i = 0; i < n; ++i)
    if (array[i]) append(env, array[i]);
}

bool QorExtractableList::removeFirst(QorExtractableI* x) {
  for (Cell** link = &_first; *link; link = &(*link)->next) {
    Cell* c = *link;
    if (c->elem != x) continue;
    *link = c->next;
    if (_last == &c->next) _last = link;
    _env->free(c, sizeof(Cell));
    return true;
  }
  return false;
}

long QorExtractableList::dropMarked(QorExtractableArray* removed) {
  long dropped = 0;
  Cell** link = &_first;
  while (*link) {
    Cell* c = *link;
    if (c->elem->isMarkedForRemoval()) {
      *link = c->next;
      if (removed && removed->getImpl()) removed->add(c->elem);
      _env->free(c, sizeof(Cell));
      ++dropped;
    } else {
      link = &c->next;
    }
  }
  _last = link;
  return dropped;
}

void QorExtractableList::remove(QorExtractableArray toRemove, QorExtractableArray removed) {
  if (!toRemove.getImpl()) throw QorEmptyHandleException();
  if (!_first) return;
  QorIdManager* ids = _env->getIdManager();
  // Mark the slots of the objects to remove, remembering what they held.
  struct Mark {
    long id;
    void* slot;
  };
  long n = toRemove.getSize();
  Mark* marks = n ? static_cast<Mark*>(_env->alloc(n * sizeof(Mark))) : nullptr;
  long m = 0;
  void* const mark = reinterpret_cast<void*>(-1L);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = toRemove[i];
    if (!x || x->getId() < 0 || ids->getSlot(x->getId()) == mark) continue;
    marks[m].id = x->getId();
    marks[m].slot = ids->getSlot(x->getId());
    ids->setSlot(x->getId(), mark);
    ++m;
  }
  dropMarked(&removed);
  for (long i = m - 1; i >= 0; --i) ids->setSlot(marks[i].id, marks[i].slot);
  if (marks) _env->free(marks, n * sizeof(Mark));
}

void QorExtractableList::clear() {
  Cell* c = _first;
  while (c) {
    Cell* n = c->next;
    _env->free(c, sizeof(Cell));
    c = n;
  }
  _first = nullptr;
  _last = &_first;
}
