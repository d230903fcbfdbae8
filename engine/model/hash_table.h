// Chained hash tables of the engine model: constants by value, shared nodes,
// node to integer. Entries and buckets come from the table's allocator.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

struct QacZTRNoValue {};

// A: pointer to an allocator with allocBlock(size) and freeBlock(ptr, size).
// H: hash policy with static hash(key), equal(a, b) and bucket(hash, count).
template <class A, class K, class H, class V>
class QacZTRHashBase {
 public:
  using Value = std::conditional_t<std::is_void_v<V>, QacZTRNoValue, V>;
  // The key's hash is kept with it: lookups compare it before the key, and
  // doubling never recomputes it.
  struct Entry {
    K key;
    [[no_unique_address]] Value value;
    uint64_t hash;
    Entry* next;
  };

  QacZTRHashBase(A allocator, long buckets = 64, double loadFactor = 1.0)
      : _allocator(allocator), _nbBuckets(buckets), _buckets(nullptr), _count(0), _loadFactor(loadFactor) {}
  ~QacZTRHashBase() { destroy(); }
  QacZTRHashBase(const QacZTRHashBase&) = delete;
  QacZTRHashBase& operator=(const QacZTRHashBase&) = delete;

  void init() {
    _buckets = static_cast<Entry**>(_allocator->allocBlock(sizeof(Entry*) * _nbBuckets));
    std::memset(_buckets, 0, sizeof(Entry*) * _nbBuckets);
    _count = 0;
  }
  bool isInitialized() const { return _buckets != nullptr; }
  // Frees every entry and the bucket array; the bucket count is kept.
  void destroy() {
    if (!_buckets) return;
    freeEntries();
    _allocator->freeBlock(_buckets, sizeof(Entry*) * _nbBuckets);
    _buckets = nullptr;
    _count = 0;
  }
  // Frees every entry, keeping the bucket array.
  void clear() {
    if (!_buckets) return;
    freeEntries();
    std::memset(_buckets, 0, sizeof(Entry*) * _nbBuckets);
    _count = 0;
  }
  long getNbBuckets() const { return _nbBuckets; }
  long getCount() const { return _count; }
  double getLoadFactor() const { return _loadFactor; }
  // Sets the bucket count of a table without buckets.
  void setNbBuckets(long n) { _nbBuckets = n; }

  long bucketOf(const K& key) const { return H::bucket(H::hash(key), _nbBuckets); }
  long bucketOfHash(uint64_t hash) const { return H::bucket(hash, _nbBuckets); }
  Entry* head(long bucket) const { return _buckets[bucket]; }
  Entry* find(const K& key) const {
    uint64_t h = H::hash(key);
    for (Entry* e = _buckets[H::bucket(h, _nbBuckets)]; e; e = e->next)
      if (e->hash == h && H::equal(e->key, key)) return e;
    return nullptr;
  }
  void unsafeAdd(const K& key, const Value& value = Value()) {
    uint64_t h = H::hash(key);
    finishAdd(key, value, H::bucket(h, _nbBuckets), h);
  }
  void finishAdd(const K& key, const Value& value, long bucket) { finishAdd(key, value, bucket, H::hash(key)); }
  void finishAdd(const K& key, const Value& value, long bucket, uint64_t hash) {
    Entry* e = static_cast<Entry*>(_allocator->allocBlock(sizeof(Entry)));
    e->key = key;
    e->value = value;
    e->hash = hash;
    e->next = _buckets[bucket];
    _buckets[bucket] = e;
    ++_count;
    if (double(_count) > double(_nbBuckets) * _loadFactor) doubleSize();
  }
  // Removes the first entry whose key equals `key`.
  bool remove(const K& key) {
    return removeFirst(key, [](const Entry&) { return true; });
  }
  // Removes the first entry whose key equals `key` and for which `also` holds.
  template <class P>
  bool removeFirst(const K& key, P also) {
    uint64_t h = H::hash(key);
    Entry** link = &_buckets[H::bucket(h, _nbBuckets)];
    for (Entry* e = *link; e; link = &e->next, e = e->next) {
      if (e->hash == h && H::equal(e->key, key) && also(*e)) {
        *link = e->next;
        _allocator->freeBlock(e, sizeof(Entry));
        --_count;
        return true;
      }
    }
    return false;
  }
  // Removes every entry for which `drop(entry)` holds.
  template <class P>
  void removeIf(P drop) {
    for (long b = 0; b < _nbBuckets; ++b) {
      Entry** link = &_buckets[b];
      while (Entry* e = *link) {
        if (drop(*e)) {
          *link = e->next;
          _allocator->freeBlock(e, sizeof(Entry));
          --_count;
        } else {
          link = &e->next;
        }
      }
    }
  }
  void doubleSize() {
    long n = _nbBuckets * 2;
    Entry** fresh = static_cast<Entry**>(_allocator->allocBlock(sizeof(Entry*) * n));
    std::memset(fresh, 0, sizeof(Entry*) * n);
    for (long b = 0; b < _nbBuckets; ++b) {
      Entry* e = _buckets[b];
      while (e) {
        Entry* next = e->next;
        long nb = H::bucket(e->hash, n);
        e->next = fresh[nb];
        fresh[nb] = e;
        e = next;
      }
    }
    _allocator->freeBlock(_buckets, sizeof(Entry*) * _nbBuckets);
    _buckets = fresh;
    _nbBuckets = n;
  }
  template <class F>
  void forEach(F f) const {
    for (long b = 0; b < _nbBuckets; ++b)
      for (Entry* e = _buckets[b]; e; e = e->next) f(*e);
  }

 private:
  void freeEntries() {
    for (long b = 0; b < _nbBuckets; ++b) {
      Entry* e = _buckets[b];
      while (e) {
        Entry* next = e->next;
        _allocator->freeBlock(e, sizeof(Entry));
        e = next;
      }
      _buckets[b] = nullptr;
    }
  }
  A _allocator;
  long _nbBuckets;
  Entry** _buckets;
  long _count;
  double _loadFactor;
};
