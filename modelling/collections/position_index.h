// Chained hash table from an item to its position in an ordered set (the
// position index of the sets; same chaining as the environment hash table). Entries
// go to the head of their bucket; the bucket count doubles when the entries
// pass twice the buckets and never shrinks.
#pragma once

#include <cstring>

#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"
#include "modelling/env/memory.h"

template <class T, long (*Hash)(T, long), long (*Comp)(T, T)>
class QorPositionIndexHashTable {
public:
  struct Entry {
    Entry* next;
    T item;
    long position;
  };

  QorPositionIndexHashTable(QorGenAlloc* alloc, long buckets) : _alloc(alloc), _bucketCount(buckets) {
    allocBuckets();
  }
  ~QorPositionIndexHashTable() { clear(); }
  QorPositionIndexHashTable(const QorPositionIndexHashTable&) = delete;
  QorPositionIndexHashTable& operator=(const QorPositionIndexHashTable&) = delete;

  static void* operator new(size_t size, QorGenAlloc* alloc) { return alloc->alloc(size); }
  static void operator delete(void*, QorGenAlloc*) {}
  void destroy() {
    QorGenAlloc* alloc = _alloc;
    this->~QorPositionIndexHashTable();
    alloc->free(this, sizeof(*this));
  }

  static long Compare(T a, T b) { return Comp(a, b); }
  long getEntryCount() const { return _count; }
  long getBucketCount() const { return _bucketCount; }

  // Position of the first entry equal to the item, -1 when none.
  long find(T item) const {
    if (!_buckets) return -1;
    for (Entry* e = _buckets[bucketOf(item, _bucketCount)]; e; e = e->next)
      if (Comp(e->item, item)) return e->position;
    return -1;
  }

  void insert(T item, long position) {
    if (!_buckets) allocBuckets();
    long b = bucketOf(item, _bucketCount);
    Entry* e = static_cast<Entry*>(_alloc->alloc(sizeof(Entry)));
    e->item = item;
    e->position = position;
    e->next = _buckets[b];
    _buckets[b] = e;
    if (++_count > 2 * _bucketCount) grow();
  }

  // Frees every entry and the bucket array; the bucket count stays.
  void clear() {
    if (!_buckets) return;
    for (long b = 0; b < _bucketCount; ++b) {
      for (Entry* e = _buckets[b]; e;) {
        Entry* next = e->next;
        _alloc->free(e, sizeof(Entry));
        e = next;
      }
    }
    _alloc->free(_buckets, sizeof(Entry*) * _bucketCount);
    _buckets = nullptr;
    _count = 0;
  }

private:
  static long bucketOf(T item, long n) {
    long b = Hash(item, n);
    if (b < 0 || b >= n) throw QorWrongUsage("Hash function returned bad index");
    return b;
  }
  void allocBuckets() {
    _buckets = static_cast<Entry**>(_alloc->alloc(sizeof(Entry*) * _bucketCount));
    std::memset(_buckets, 0, sizeof(Entry*) * _bucketCount);
  }
  void grow() {
    long newCount = _bucketCount * 2;
    Entry** fresh = static_cast<Entry**>(_alloc->alloc(sizeof(Entry*) * newCount));
    std::memset(fresh, 0, sizeof(Entry*) * newCount);
    for (long b = 0; b < _bucketCount; ++b) {
      for (Entry* e = _buckets[b]; e;) {
        Entry* next = e->next;
        long nb = bucketOf(e->item, newCount);
        e->next = fresh[nb];
        fresh[nb] = e;
        e = next;
      }
    }
    _alloc->free(_buckets, sizeof(Entry*) * _bucketCount);
    _buckets = fresh;
    _bucketCount = newCount;
  }

  QorGenAlloc* _alloc;
  long _count = 0;
  long _bucketCount;
  Entry** _buckets = nullptr;
};


typedef QorPositionIndexHashTable<long, QorIntegerHashFunction, QorIntegerCompFunction> QorIntPositionIndex;
typedef QorPositionIndexHashTable<double, QorFloatHashFunction, QorFloatCompFunction> QorNumPositionIndex;
typedef QorPositionIndexHashTable<const void*, QorAddressHashFunction, QorAddressCompFunction> QorAnyPositionIndex;
