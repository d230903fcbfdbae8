#include "modelling/env/typed_list.h"

#include <new>

#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

// --- linked list ---

QorLinkedList<QorExtractableI>::Cell* QorLinkedList<QorExtractableI>::add(QorExtractableI* x) {
  QorEnvI* env = x->getEnv();
  if (!_env) _env = env;
  if (QorLocalEnvI* local = env->getLocalEnv()) {
    if (_last) local->saveValue(reinterpret_cast<void**>(_last));
    local->saveValue(reinterpret_cast<void**>(&_last));
  }
  Cell* c = static_cast<Cell*>(env->alloc(sizeof(Cell)));
  c->next = nullptr;
  c->object = x;
  *_last = c;
  _last = &c->next;
  return c;
}

void QorLinkedList<QorExtractableI>::remove(QorExtractableI* x) {
  if (!_first) return;
  Cell** link = &_first;
  while (*link && (*link)->object != x) link = &(*link)->next;
  Cell* c = *link;
  if (!c) return;
  QorLocalEnvI* local = _first->object->getEnv()->getLocalEnv();
  if (!c->next) {
    if (local) local->saveValue(reinterpret_cast<void**>(&_last));
    _last = link;
  }
  if (local) local->saveValue(reinterpret_cast<void**>(link));
  *link = c->next;
  x->getEnv()->free(c, sizeof(Cell));
}

void QorLinkedList<QorExtractableI>::clear() {
  if (_env) {
    if (QorLocalEnvI* local = _env->getLocalEnv()) {
      local->saveValue(reinterpret_cast<void**>(&_first));
      local->saveValue(reinterpret_cast<void**>(&_last));
    }
  }
  Cell* c = _first;
  while (c) {
    Cell* next = c->next;
    _env->free(c, sizeof(Cell));
    c = next;
  }
  _first = nullptr;
  _last = &_first;
}

// --- typed lists ---

void QorTypedList::addSubList(QorTypedList* sub) {
  if (!_firstSub) {
    setFirstSubType(sub);
    return;
  }
  QorTypedList* l = _firstSub;
  while (l->_next) l = l->_next;
  l->setNext(sub);
}

// --- manager ---

QorTypedListManagerI::QorTypedListManagerI(QorEnvI* env) : _env(env), _classifyAll(1), _table(env, 32) {}

QorTypedListManagerI::~QorTypedListManagerI() {
  clear();
  _table.end();
}

void QorTypedListManagerI::add(QorExtractableI* x) {
  if (_classifyAll) return;
  _pending.add(x);
}

void QorTypedListManagerI::remove(QorExtractableI* x) {
  if (_classifyAll) return;
  if (QorTypedList* l = getList(x->getTypeInfo())) l->remove(x);
  _pending.remove(x);
}

void QorTypedListManagerI::insert(QorExtractableI* x) { getOrBuildList(x->getTypeInfo())->add(x); }

QorTypedList* QorTypedListManagerI::getOrBuildList(QorTypeInfo type) {
  void* v = nullptr;
  if (_table.getValue(reinterpret_cast<void*>(type), v) == 0) return static_cast<QorTypedList*>(v);
  QorTypedList* l = new (_env->alloc(sizeof(QorTypedList))) QorTypedList(type);
  _table.add(reinterpret_cast<void*>(type), l);
  if (type != QorExtractableI::GetTypeInfo()) getOrBuildList(QorGetBaseTypeInfo(type))->addSubList(l);
  return l;
}

void QorTypedListManagerI::classifyAll() {
  QorIdManager* ids = _env->getIdManager();
  for (long id = 0; id < ids->getMaxId(); ++id) {
    if (ids->isFree(id)) continue;
    void* v = ids->getSlot(id);
    if (v && v != reinterpret_cast<void*>(-1L)) insert(static_cast<QorExtractableI*>(v));
  }
  _classifyAll = 0;
}

void QorTypedListManagerI::classify() {
  if (_classifyAll) {
    classifyAll();
    return;
  }
  for (QorLinkedList<QorExtractableI>::Cell* c = _pending.getFirst(); c; c = c->next) insert(c->object);
  _pending.clear();
}

QorTypedList* QorTypedListManagerI::getList(QorTypeInfo type) {
  QorLocalEnvI* local = _env->getLocalEnv();
  _env->setLocalEnv(nullptr);
  try {
    classify();
  } catch (...) {
    _env->setLocalEnv(local);
    throw;
  }
  _env->setLocalEnv(local);
  void* v = nullptr;
  return _table.getValue(reinterpret_cast<void*>(type), v) == 0 ? static_cast<QorTypedList*>(v) : nullptr;
}

void QorTypedListManagerI::clear() {
  QorLocalEnvI* local = _env->getLocalEnv();
  _env->setLocalEnv(nullptr);
  if (_pending.getEnv()) _pending.clear();
  if (_table.hasBuckets()) {
    for (QorSimpleHashTable::Iterator it(_table); it.ok(); ++it) _env->free(*it, sizeof(QorTypedList));
    _table.clear();
  }
  _classifyAll = 1;
  _env->setLocalEnv(local);
}

QorTypedListManagerI* QorTypedListManager::getOrMake(QorEnvI* env) {
  QorTypedListManagerI* m = env->getTypedListManager();
  if (!m) {
    void* where = env->alloc(sizeof(QorTypedListManagerI));
    try {
      m = new (where) QorTypedListManagerI(env);
    } catch (...) {
      env->free(where, sizeof(QorTypedListManagerI));
      throw;
    }
    env->setTypedListManager(m);
  }
  return m;
}

void QorTypedListManager::end(QorEnvI* env) {
  QorTypedListManagerI* m = env->getTypedListManager();
  if (!m) return;
  m->clear();
  m->endTable();
  env->free(m, sizeof(QorTypedListManagerI));
  env->setTypedListManager(nullptr);
}

// --- iteration ---

void QorBaseIterator::init(QorTypeInfo type, QorLinkedList<QorExtractableI>::Iterator& position) {
  QorTypedListManagerI* m = QorTypedListManager::getOrMake(_env);
  _root = _current = m->getList(type);
  if (!_root) {
    position = QorLinkedList<QorExtractableI>::Iterator();
    return;
  }
  position = QorLinkedList<QorExtractableI>::Iterator(_root->getObjects().getFirst());
  goToNextNonEmptyList(position);
}

void QorBaseIterator::goToNextNonEmptyList(QorLinkedList<QorExtractableI>::Iterator& position) {
  if (!_subtypes || position.ok() || !_current) return;
  for (;;) {
    QorTypedList* l = _current;
    QorTypedList* next = l->getFirstSubType();
    if (!next) {
      while (l != _root && !l->getNext()) l = l->getFather();
      if (l == _root) {
        _current = nullptr;
        position = QorLinkedList<QorExtractableI>::Iterator();
        return;
      }
      next = l->getNext();
    }
    _current = next;
    position = QorLinkedList<QorExtractableI>::Iterator(next->getObjects().getFirst());
    if (position.ok()) return;
  }
}
