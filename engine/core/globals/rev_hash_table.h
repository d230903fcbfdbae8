// An open hash table on a manager's allocation stack whose every change is
// saved on the trail: backtracking gives back exactly the earlier table.
// Entries are never removed otherwise.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/core/manager/manager.h"

template <class K, class V>
struct QacZTRHashData {
  K _key;
  V _value;
};

// Signed remainder by a prime-free constant; masking the two's complement
// keeps negative keys in range.
template <class K>
struct QacZTRHashInteger {
  static uint64_t hash(K key) { return static_cast<uint64_t>(key % 169575); }
};

template <class A, class K, class H, class V>
class QacZTRHashBase {
public:
  struct Node {
    K _key;
    V _value;
    Node* _next;
  };

  // bucketCount is a power of two, at least 1.
  QacZTRHashBase(A manager, int64_t bucketCount, double loadFactor = 1.0)
      : _manager(manager), _bucketCount(bucketCount), _entryCount(0), _loadFactor(loadFactor) {
    _buckets = newBuckets(bucketCount);
  }

  // A present key keeps its first value.
  void add(QacZTRHashData<K, V> entry) {
    Node** slot = &_buckets[bucketOf(entry._key, _bucketCount)];
    for (Node* n = *slot; n; n = n->_next)
      if (n->_key == entry._key) return;
    QacZTRTrailStack* trail = _manager->getTrail();
    if (trail->isTrailing()) {
      trail->insertAddressValueRecording(reinterpret_cast<void**>(slot));
      trail->insertAddressValueRecording(reinterpret_cast<void**>(&_entryCount));
    }
    Node* node = static_cast<Node*>(_manager->getHeap()->allocate(sizeof(Node)));
    node->_key = entry._key;
    node->_value = entry._value;
    node->_next = *slot;
    *slot = node;
    ++_entryCount;
    if (static_cast<double>(_entryCount) > static_cast<double>(_bucketCount) * _loadFactor) doubleSize();
  }

  void doubleSize() {
    QacZTRTrailStack* trail = _manager->getTrail();
    const bool trailing = trail->isTrailing();
    if (trailing) {
      trail->insertAddressValueRecording(reinterpret_cast<void**>(&_bucketCount));
      trail->insertAddressValueRecording(reinterpret_cast<void**>(&_buckets));
    }
    const int64_t oldCount = _bucketCount;
    Node** old = _buckets;
    _bucketCount = oldCount * 2;
    _buckets = newBuckets(_bucketCount);
    for (int64_t i = 0; i < oldCount; ++i) {
      Node* n = old[i];
      while (n) {
        Node* next = n->_next;
        Node** slot = &_buckets[bucketOf(n->_key, _bucketCount)];
        if (trailing) {
          trail->insertAddressValueRecording(reinterpret_cast<void**>(&n->_next));
          trail->insertAddressValueRecording(reinterpret_cast<void**>(slot));
        }
        n->_next = *slot;
        *slot = n;
        n = next;
      }
    }
  }

  // The node of key, or null.
  const Node* find(K key) const {
    for (const Node* n = _buckets[bucketOf(key, _bucketCount)]; n; n = n->_next)
      if (n->_key == key) return n;
    return nullptr;
  }
  // The value of key, or missing when absent.
  V getValue(K key, V missing) const {
    const Node* n = find(key);
    return n ? n->_value : missing;
  }
  int64_t getBucketCount() const { return _bucketCount; }
  int64_t getEntryCount() const { return _entryCount; }

  static uint64_t bucketOf(K key, int64_t bucketCount) {
    return H::hash(key) & static_cast<uint64_t>(bucketCount - 1);
  }

private:
  Node** newBuckets(int64_t count) {
    Node** b = static_cast<Node**>(_manager->getHeap()->allocate(static_cast<unsigned long>(count) * sizeof(Node*)));
    for (int64_t i = 0; i < count; ++i) b[i] = nullptr;
    return b;
  }

  A _manager;
  int64_t _bucketCount;
  Node** _buckets;
  int64_t _entryCount;
  double _loadFactor;
};

using QacZTRRevIntHashTable = QacZTRHashBase<QacZTRManagerI*, long, QacZTRHashInteger<long>, long>;
