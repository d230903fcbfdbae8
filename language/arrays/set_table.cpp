#include "language/arrays/set_table.h"

#include <cstring>

#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"

long QorSetHashFunction(void* p, long n) { return QorIntDataTableHashFunction(reinterpret_cast<long>(p), n); }

QorSetTable::QorSetTable(QorEnvI* env, long buckets) : QorEnvObjectI(env), _bucketCount(buckets) { ensureBuckets(); }

QorSetTable::~QorSetTable() { clear(); }

long QorSetTable::bucketOf(void* p, long n) const {
  long b = QorSetHashFunction(p, n);
  if (b < 0 || b >= n) throw QorWrongUsage("Hash function returned bad index");
  return b;
}

void QorSetTable::ensureBuckets() {
  if (_buckets) return;
  _buckets = static_cast<Node**>(_env->alloc(sizeof(Node*) * _bucketCount));
  std::memset(_buckets, 0, sizeof(Node*) * _bucketCount);
}

void QorSetTable::link(void* p) {
  long b = bucketOf(p, _bucketCount);
  Node* node = static_cast<Node*>(_env->alloc(sizeof(Node)));
  node->item = p;
  node->next = _buckets[b];
  _buckets[b] = node;
  if (++_count > 2 * _bucketCount) reMod(2 * _bucketCount);
}

long QorSetTable::add(void* p) {
  ensureBuckets();
  for (Node* n = _buckets[bucketOf(p, _bucketCount)]; n; n = n->next)
    if (n->item == p) return 2;
  link(p);
  return 0;
}

long QorSetTable::addWithoutCheck(void* p) {
  ensureBuckets();
  link(p);
  return 0;
}

long QorSetTable::find(void* p) const {
  long b = bucketOf(p, _bucketCount);
  if (!_buckets) return 1;
  for (Node* n = _buckets[b]; n; n = n->next)
    if (n->item == p) return 0;
  return 1;
}

long QorSetTable::remove(void* p) {
  ensureBuckets();
  for (Node** link = &_buckets[bucketOf(p, _bucketCount)]; *link; link = &(*link)->next) {
    Node* n = *link;
    if (n->item == p) {
      *link = n->next;
      _env->free(n, sizeof(Node));
      --_count;
      return 0;
    }
  }
  return 1;
}

void QorSetTable::reMod(long n) {
  Node** old = _buckets;
  long oldCount = _bucketCount;
  Node** fresh = static_cast<Node**>(_env->alloc(sizeof(Node*) * n));
  std::memset(fresh, 0, sizeof(Node*) * n);
  if (old) {
    for (long b = 0; b < oldCount; ++b) {
      for (Node* node = old[b]; node;) {
        Node* next = node->next;
        long nb = bucketOf(node->item, n);
        node->next = fresh[nb];
        fresh[nb] = node;
        node = next;
      }
    }
    _env->free(old, sizeof(Node*) * oldCount);
  }
  _buckets = fresh;
  _bucketCount = n;
}

void QorSetTable::clear() {
  if (_buckets) {
    for (long b = 0; b < _bucketCount; ++b) {
      for (Node* node = _buckets[b]; node;) {
        Node* next = node->next;
        _env->free(node, sizeof(Node));
        node = next;
      }
    }
    _env->free(_buckets, sizeof(Node*) * _bucketCount);
    _buckets = nullptr;
  }
  _count = 0;
}
