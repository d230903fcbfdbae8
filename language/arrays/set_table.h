// A set of untyped pointers compared by identity, in environment memory.
// Status codes follow the environment's tables: 0 done or found, 1 absent,
// 2 already present.
#pragma once

#include "modelling/env/rtti.h"

long QorSetHashFunction(void* p, long n);

class QorSetTable : public QorEnvObjectI {
public:
  QorSetTable(QorEnvI* env, long buckets);
  ~QorSetTable() override;

  long add(void* p);
  long addWithoutCheck(void* p);
  long find(void* p) const;
  long remove(void* p);
  void reMod(long n);
  void clear();

  long getSize() const { return _count; }
  long getBucketCount() const { return _bucketCount; }
  bool hasBuckets() const { return _buckets != nullptr; }

  // Walks the members, bucket by bucket, each chain from its head.
  template <class F>
  void forEach(F&& f) const {
    if (!_buckets) return;
    for (long b = 0; b < _bucketCount; ++b)
      for (Node* n = _buckets[b]; n; n = n->next) f(n->item);
  }

private:
  struct Node {
    Node* next;
    void* item;
  };
  long bucketOf(void* p, long n) const;
  void ensureBuckets();
  void link(void* p);

  long _count = 0;
  long _bucketCount;
  Node** _buckets = nullptr;
};
