// A chained hash table whose entries and bucket arrays come from an engine
// allocator; the hash of each key is kept so that growth never rehashes.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

// Memory through any allocator pointer with allocBlock/freeBlock.
struct QacAllocatorAllocatorTraits {
  template <class A> static void* alloc(A allocator, uint64_t bytes) { return allocator->allocBlock(bytes); }
  template <class A> static void free(A allocator, void* block, uint64_t bytes) { allocator->freeBlock(block, bytes); }
};

// Nothing of the table is recorded on the engine's trail.
template <class A> struct QacIrreversibleTraits {};

// Case-independent NUL-terminated string keys; only the first 24 bytes hash.
// Letters fold as in the C locale whatever the process's locale, so that a
// name is found the same way everywhere (and without a library call a byte).
struct QacCaseIndependentStringHashTraits {
  static unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
  static uint64_t hash(const char* key);
  static bool equal(const char* a, const char* b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
      if (fold(*x) != fold(*y)) return false;
      if (!*x) return true;
    }
  }
};

template <class K> struct QacDefaultHashTraits;

// 64-bit ids: the lowest three bits do not take part, so runs of eight
// consecutive ids share a chain.
template <> struct QacDefaultHashTraits<int64_t> {
  static uint64_t hash(int64_t key);
  static bool equal(int64_t a, int64_t b) { return a == b; }
};

// Doubles by bit pattern: -0.0 and 0.0 are different keys.
template <> struct QacDefaultHashTraits<double> {
  static uint64_t hash(double key);
  static bool equal(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }
};

// Thomas Wang's 64-bit integer mix.
inline uint64_t QacWangHash64(uint64_t k) {
  k = ~k + (k << 21);
  k = k ^ (k >> 24);
  k = k * 265;
  k = k ^ (k >> 14);
  k = k * 21;
  k = k ^ (k >> 28);
  k = k + (k << 31);
  return k;
}

template <class K, class V, class HashTraits, class Alloc, class AllocTraits = QacAllocatorAllocatorTraits,
          class RevTraits = QacIrreversibleTraits<Alloc>>
class QacBasicHashTable {
 public:
  struct Bucket {
    K key;
    uint64_t hash;
    Bucket* next;
    V value;
  };

  // bucketCount must be a power of two.
  QacBasicHashTable(Alloc allocator, int64_t bucketCount, double loadFactor)
      : _allocator(allocator), _bucketCount(bucketCount), _loadFactor(loadFactor), _count(0), _buckets(nullptr) {
    _buckets = allocateBuckets(bucketCount);
  }
  ~QacBasicHashTable() {
    for (int64_t i = 0; i < _bucketCount; ++i) {
      while (Bucket* e = _buckets[i]) {
        _buckets[i] = e->next;
        e->~Bucket();
        AllocTraits::free(_allocator, e, sizeof(Bucket));
        --_count;
      }
    }
    AllocTraits::free(_allocator, _buckets, uint64_t(_bucketCount) * sizeof(Bucket*));
  }
  QacBasicHashTable(const QacBasicHashTable&) = delete;
  QacBasicHashTable& operator=(const QacBasicHashTable&) = delete;

  // True when the key is present, `link` then addressing the pointer to its
  // entry. Absent with insert 0: `link` addresses the chain's final null.
  // Absent with insert set: a new entry heads its chain and `link` addresses
  // the head slot; the caller sets its value through it.
  bool locate(const K& key, Bucket**& link, int insert) {
    const uint64_t h = HashTraits::hash(key);
    Bucket** slot = &_buckets[h & uint64_t(_bucketCount - 1)];
    // Equal keys have equal hashes: the stored hash spares most key comparisons.
    for (link = slot; *link; link = &(*link)->next) {
      if ((*link)->hash == h && HashTraits::equal((*link)->key, key)) return true;
    }
    if (!insert) return false;
    if (double(_count) > double(_bucketCount) * _loadFactor) {
      doubleSize();
      slot = &_buckets[h & uint64_t(_bucketCount - 1)];
    }
    Bucket* e = static_cast<Bucket*>(AllocTraits::alloc(_allocator, sizeof(Bucket)));
    new (e) Bucket{key, h, *slot, V()};
    *slot = e;
    ++_count;
    link = slot;
    return false;
  }

  void doubleSize() {
    const int64_t oldCount = _bucketCount;
    Bucket** old = _buckets;
    _buckets = allocateBuckets(oldCount * 2);
    _bucketCount = oldCount * 2;
    const uint64_t mask = uint64_t(_bucketCount - 1);
    for (int64_t i = 0; i < oldCount; ++i) {
      while (Bucket* e = old[i]) {
        old[i] = e->next;
        e->next = _buckets[e->hash & mask];
        _buckets[e->hash & mask] = e;
      }
    }
    AllocTraits::free(_allocator, old, uint64_t(oldCount) * sizeof(Bucket*));
  }

  int64_t getSize() const { return _count; }
  int64_t getBucketCount() const { return _bucketCount; }

 private:
  Bucket** allocateBuckets(int64_t n) {
    Bucket** b = static_cast<Bucket**>(AllocTraits::alloc(_allocator, uint64_t(n) * sizeof(Bucket*)));
    for (int64_t i = 0; i < n; ++i) b[i] = nullptr;
    return b;
  }

  Alloc _allocator;
  int64_t _bucketCount;
  double _loadFactor;
  int64_t _count;
  Bucket** _buckets;
};
