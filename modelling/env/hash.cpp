#include "modelling/env/hash.h"

#include "modelling/env/env.h"

QorSimpleHashTable::QorSimpleHashTable(const QorEnv& env, long n) : QorSimpleHashTable(env.getImpl(), n) {}

QorSimpleHashTable::QorSimpleHashTable(QorEnvI* env, long n)
    : _env(env), _cursor(&_sentinel), _size(n), _buckets(nullptr), _count(0) {
  _buckets = static_cast<Item**>(env->alloc(static_cast<size_t>(n) * sizeof(Item*)));
  for (long i = 0; i < n; ++i) _buckets[i] = &_sentinel;
}

void QorSimpleHashTable::add(void* key, void* value) {
  long b = bucket(key);
  Item* it = static_cast<Item*>(_env->alloc(sizeof(Item)));
  new (it) Item(key, value, _buckets[b]);
  _buckets[b] = it;
  _cursor = it;
  ++_count;
}

long QorSimpleHashTable::addWithCheck(void* key, void* value) {
  add(key, value);
  return checkDuplicatedKey();
}

long QorSimpleHashTable::checkDuplicatedKey() {
  _sentinel.key = _cursor->key;
  Item* it = _cursor->next;
  while (it->key != _sentinel.key) it = it->next;
  return it != &_sentinel ? 2 : 0;
}

long QorSimpleHashTable::remove(void* key) {
  _sentinel.key = key;
  Item** link = &_buckets[bucket(key)];
  while ((*link)->key != key) link = &(*link)->next;
  Item* it = *link;
  if (it == &_sentinel) return 1;
  *link = it->next;
  _cursor = it->next;
  _env->free(it, sizeof(Item));
  --_count;
  return 0;
}

void QorSimpleHashTable::clear() {
  for (long i = 0; i < _size; ++i) {
    Item* it = _buckets[i];
    while (it != &_sentinel) {
      Item* next = it->next;
      _env->free(it, sizeof(Item));
      it = next;
    }
    _buckets[i] = &_sentinel;
  }
  _cursor = &_sentinel;
  _count = 0;
}

void QorSimpleHashTable::end() {
  if (!_buckets) return;
  clear();
  _env->free(_buckets, static_cast<size_t>(_size) * sizeof(Item*));
  _buckets = nullptr;
}

QorSimpleHashTable::Iterator::Iterator(const QorSimpleHashTable& t)
    : _index(t._buckets ? t._size - 1 : -1), _buckets(t._buckets), _sentinel(&t._sentinel), _item(nullptr) {
  if (_index >= 0) {
    _item = _buckets[_index];
    skipEmpty();
  }
}

void QorSimpleHashTable::Iterator::skipEmpty() {
  while (_item == _sentinel) {
    if (--_index < 0) return;
    _item = _buckets[_index];
  }
}

QorSimpleHashTable::Iterator& QorSimpleHashTable::Iterator::operator++() {
  _item = _item->next;
  skipEmpty();
  return *this;
}

void QorSimpleHashTable2::reHash() {
  Item** old = _buckets;
  long m = _size;
  _buckets = static_cast<Item**>(_env->alloc(static_cast<size_t>(2 * m) * sizeof(Item*)));
  _count = 0;
  _cursor = &_sentinel;
  for (long i = 0; i < 2 * m; ++i) _buckets[i] = &_sentinel;
  _size = 2 * m;
  _threshold *= 2;
  for (long i = m - 1; i >= 0; --i) {
    Item* it = old[i];
    while (it != &_sentinel) {
      Item* next = it->next;
      QorSimpleHashTable::add(it->key, it->value);
      _env->free(it, sizeof(Item));
      it = next;
    }
  }
  _env->free(old, static_cast<size_t>(m) * sizeof(Item*));
}
