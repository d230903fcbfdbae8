// Hash and compare functions shared by every keyed table, and the chained
// tables of the environment.
#pragma once

#include <cstdint>
#include <cstring>

#include "modelling/env/exceptions.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorEnv;
class QorSymbol;

inline long QorHashMix(long key) {
  uint64_t k = static_cast<uint64_t>(key);
  auto sar = [](uint64_t v, int s) { return static_cast<uint64_t>(static_cast<int64_t>(v) >> s); };
  k = k + ~(k << 32);
  k = k ^ sar(k, 22);
  k = k + ~(k << 13);
  k = k ^ sar(k, 8);
  k = k + (k << 3);
  k = k ^ sar(k, 15);
  k = k + ~(k << 27);
  k = k ^ sar(k, 31);
  return static_cast<long>(k);
}

inline long QorAbs64(long v) { return v < 0 ? static_cast<long>(0 - static_cast<uint64_t>(v)) : v; }

inline long QorStringHashFunction(const char* text, long n) {
  uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    h = h * 16 + *p;
    uint64_t g = h & 0xF0000000ULL;
    if (g) h = (h & ~0xF0000000ULL) ^ (g >> 24);
  }
  return static_cast<long>(h % static_cast<uint64_t>(n));
}
inline long QorStringCompFunction(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
inline long QorStringHashFunction2(const char* text, long n) {
  uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = h * 65599 + *p;
  return (n - 1) & QorAbs64(static_cast<long>(h));
}
inline long QorStringCompFunction2(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
inline long QorIntegerHashFunction(long key, long n) { return QorAbs64(QorHashMix(key) % n); }
inline long QorIntegerCompFunction(long a, long b) { return a == b; }
inline long QorAddressHashFunction(const void* key, long n) {
  return QorIntegerHashFunction(static_cast<long>(reinterpret_cast<intptr_t>(key)), n);
}
inline long QorAddressCompFunction(const void* a, const void* b) { return a == b; }
long QorSymbolHashFunction(QorSymbol s, long n);
long QorSymbolCompFunction(QorSymbol a, QorSymbol b);
inline long QorFloatHashFunction(double x, long n) {
  double y = x * 0.618033;
  uint64_t u;
  if (!(y > 0))
    u = 0;
  else if (y >= 18446744073709551616.0)
    u = UINT64_MAX;
  else
    u = static_cast<uint64_t>(y);
  return static_cast<long>(u % static_cast<uint64_t>(n));
}
inline long QorFloatCompFunction(double a, double b) { return a == b; }
inline long QorMyIntDataTableHashFunction(long key) { return QorHashMix(key); }
inline long QorIntDataTableHashFunction(long key, long n) { return QorAbs64(QorHashMix(key) % n); }
inline long QorIntDataTableCompFunction(long a, long b) { return a == b; }
inline long QorMyNumDataTableHashFunction(double x) {
  if (x == 0) return 0;
  long bits;
  std::memcpy(&bits, &x, sizeof bits);
  return QorAbs64(QorHashMix(bits));
}
inline long QorNumDataTableHashFunction(double x, long n) { return QorAbs64(QorMyNumDataTableHashFunction(x) % n); }
inline long QorNumDataTableCompFunction(double a, double b) { return a == b; }
inline long HashPointer(const void* p, long n) {
  return static_cast<long>((reinterpret_cast<uintptr_t>(p) >> 5) & static_cast<uintptr_t>(n - 1));
}
inline long ComparePointers(const void* a, const void* b) { return a == b; }

[[noreturn]] void QorThrowBadHashIndex();

// Chained table keyed by K; entries and buckets come from the table's allocator.
// Status codes: 0 done, 1 key not found, 2 key already present.
template <class K, class V>
class QorEnvHashTable : public QorMemoryManagerObjectI {
 public:
  typedef long (*HashFunction)(K key, long n);
  typedef long (*CompFunction)(K stored, K probe);
  struct Entry {
    Entry* next;
    K key;
    V value;
  };

  QorEnvHashTable(QorGenAlloc* alloc, long n, HashFunction hash, CompFunction comp, bool makeBuckets = true)
      : QorMemoryManagerObjectI(alloc), _count(0), _size(n > 0 ? n : 1), _hash(hash), _comp(comp), _buckets(nullptr) {
    if (makeBuckets) makeBucketArray();
  }
  QorEnvHashTable(const QorMemoryManager& mm, long n, HashFunction hash, CompFunction comp, bool makeBuckets = true)
      : QorEnvHashTable(mm.getImpl(), n, hash, comp, makeBuckets) {}
  ~QorEnvHashTable() override { clear(); }

  long getCount() const { return _count; }
  long getBucketCount() const { return _size; }
  bool hasBuckets() const { return _buckets != nullptr; }

  Entry* lookup(K key) const {
    if (!_buckets) return nullptr;
    for (Entry* e = _buckets[index(key)]; e; e = e->next)
      if (_comp(e->key, key)) return e;
    return nullptr;
  }
  long find(K key, V& value) const {
    Entry* e = lookup(key);
    if (!e) return 1;
    value = e->value;
    return 0;
  }
  bool contains(K key) const { return lookup(key) != nullptr; }
  long add(K key, V value) {
    if (lookup(key)) return 2;
    addWithoutCheck(key, value);
    return 0;
  }
  void addWithoutCheck(K key, V value) {
    if (!_buckets) makeBucketArray();
    long i = index(key);
    Entry* e = static_cast<Entry*>(_alloc->alloc(sizeof(Entry)));
    e->next = _buckets[i];
    e->key = key;
    e->value = value;
    _buckets[i] = e;
    if (++_count > 2 * _size) grow();
  }
  long remove(K key) {
    if (!_buckets) makeBucketArray();
    Entry** link = &_buckets[index(key)];
    for (Entry* e = *link; e; link = &e->next, e = e->next) {
      if (_comp(e->key, key)) {
        *link = e->next;
        _alloc->free(e, sizeof(Entry));
        --_count;
        return 0;
      }
    }
    return 1;
  }
  void clear() {
    if (_buckets) {
      for (long i = 0; i < _size; ++i) {
        Entry* e = _buckets[i];
        while (e) {
          Entry* next = e->next;
          _alloc->free(e, sizeof(Entry));
          e = next;
        }
      }
      _alloc->free(_buckets, static_cast<size_t>(_size) * sizeof(Entry*));
    }
    _buckets = nullptr;
    _count = 0;
  }

  class Iterator {
   public:
    explicit Iterator(const QorEnvHashTable& t) : _t(&t), _e(nullptr), _i(-1) {
      if (t._buckets) advanceBucket();
    }
    bool ok() const { return _e != nullptr; }
    K getKey() const { return _e->key; }
    V getValue() const { return _e->value; }
    Entry* getEntry() const { return _e; }
    Iterator& operator++() {
      _e = _e->next;
      if (!_e) advanceBucket();
      return *this;
    }

   private:
    void advanceBucket() {
      while (++_i < _t->_size)
        if ((_e = _t->_buckets[_i])) return;
      _e = nullptr;
    }
    const QorEnvHashTable* _t;
    Entry* _e;
    long _i;
  };

 protected:
  long index(K key) const {
    long i = _hash(key, _size);
    if (i < 0 || i >= _size) QorThrowBadHashIndex();
    return i;
  }
  void makeBucketArray() {
    _buckets = static_cast<Entry**>(_alloc->alloc(static_cast<size_t>(_size) * sizeof(Entry*)));
    for (long i = 0; i < _size; ++i) _buckets[i] = nullptr;
  }
  void grow() {
    long newSize = 2 * _size;
    Entry** fresh = static_cast<Entry**>(_alloc->alloc(static_cast<size_t>(newSize) * sizeof(Entry*)));
    for (long i = 0; i < newSize; ++i) fresh[i] = nullptr;
    Entry** old = _buckets;
    long oldSize = _size;
    _buckets = fresh;
    _size = newSize;
    for (long i = 0; i < oldSize; ++i) {
      Entry* e = old[i];
      while (e) {
        Entry* next = e->next;
        long j = index(e->key);
        e->next = fresh[j];
        fresh[j] = e;
        e = next;
      }
    }
    _alloc->free(old, static_cast<size_t>(oldSize) * sizeof(Entry*));
  }

  long _count;
  long _size;
  HashFunction _hash;
  CompFunction _comp;
  Entry** _buckets;
};

template <class V>
class QorStringHashTable : public QorEnvHashTable<const char*, V> {
 public:
  QorStringHashTable(QorGenAlloc* alloc, long n, bool makeBuckets = true)
      : QorEnvHashTable<const char*, V>(alloc, n, &QorStringHashFunction, &QorStringCompFunction, makeBuckets) {}
  QorStringHashTable(const QorMemoryManager& mm, long n, bool makeBuckets = true)
      : QorStringHashTable(mm.getImpl(), n, makeBuckets) {}
};

template <class V>
class QorAddressHashTable : public QorEnvHashTable<void*, V> {
 public:
  QorAddressHashTable(QorGenAlloc* alloc, long n, bool makeBuckets = true)
      : QorEnvHashTable<void*, V>(alloc, n, &AddressHash, &AddressComp, makeBuckets) {}
  QorAddressHashTable(const QorMemoryManager& mm, long n, bool makeBuckets = true)
      : QorAddressHashTable(mm.getImpl(), n, makeBuckets) {}

 private:
  static long AddressHash(void* k, long n) { return QorAddressHashFunction(k, n); }
  static long AddressComp(void* a, void* b) { return a == b; }
};

class QorAny2AnyHashTable : public QorAddressHashTable<void*> {
 public:
  QorAny2AnyHashTable(QorGenAlloc* alloc, long n, bool makeBuckets = true)
      : QorAddressHashTable<void*>(alloc, n, makeBuckets) {}
  QorAny2AnyHashTable(const QorMemoryManager& mm, long n, bool makeBuckets = true)
      : QorAddressHashTable<void*>(mm, n, makeBuckets) {}
};

class QorAny2BoolHashTable : public QorAddressHashTable<long> {
 public:
  QorAny2BoolHashTable(QorGenAlloc* alloc, long n, bool makeBuckets = true)
      : QorAddressHashTable<long>(alloc, n, makeBuckets) {}
  QorAny2BoolHashTable(const QorMemoryManager& mm, long n, bool makeBuckets = true)
      : QorAddressHashTable<long>(mm, n, makeBuckets) {}
};

// Pointer-to-pointer map with a sentinel ending every chain and a one-item
// cursor, so that isIn followed by a fetch of the same key walks once.
class QorSimpleHashTable {
 public:
  struct Item {
    Item() : key(nullptr), value(nullptr), next(nullptr) {}
    Item(void* k, void* v, Item* n) : key(k), value(v), next(n) {}
    void* key;
    void* value;
    Item* next;
  };

  QorSimpleHashTable(const QorEnv& env, long n);
  QorSimpleHashTable(QorEnvI* env, long n);
  ~QorSimpleHashTable() {}
  QorSimpleHashTable(const QorSimpleHashTable&) = delete;
  QorSimpleHashTable& operator=(const QorSimpleHashTable&) = delete;

  void add(void* key, void* value);
  long addWithCheck(void* key, void* value);
  long checkDuplicatedKey();
  long remove(void* key);
  bool isIn(void* key) {
    if (_cursor != &_sentinel && _cursor->key == key) return true;
    _sentinel.key = key;
    Item* it = _buckets[bucket(key)];
    while (it->key != key) it = it->next;
    _cursor = it;
    return it != &_sentinel;
  }
  long getValue(void* key, void*& value) {
    if (!isIn(key)) return 1;
    value = _cursor->value;
    return 0;
  }
  void* operator[](void* key) { return isIn(key) ? _cursor->value : nullptr; }
  void clear();
  void end();
  long getCount() const { return _count; }
  long getBucketCount() const { return _size; }
  bool hasBuckets() const { return _buckets != nullptr; }

  class Iterator {
   public:
    explicit Iterator(const QorSimpleHashTable& t);
    bool ok() const { return _index >= 0; }
    void* operator*() const { return _item->value; }
    void* getKey() const { return _item->key; }
    Iterator& operator++();

   private:
    void skipEmpty();
    long _index;
    Item** _buckets;
    const Item* _sentinel;
    Item* _item;
  };

 protected:
  long bucket(void* key) const {
    return (_size - 1) & (static_cast<long>(reinterpret_cast<intptr_t>(key)) >> 3);
  }
  void addItem(void* key, void* value);
  QorEnvI* _env;
  Item* _cursor;
  long _size;
  Item** _buckets;
  Item _sentinel;
  long _count;
};

class QorSimpleHashTable2 : public QorSimpleHashTable {
 public:
  QorSimpleHashTable2(QorEnvI* env, long n, long threshold = 0)
      : QorSimpleHashTable(env, n), _threshold(threshold > 0 ? threshold : 2 * n) {}
  void add(void* key, void* value) {
    if (_count == _threshold - 1) reHash();
    QorSimpleHashTable::add(key, value);
  }
  long addWithCheck(void* key, void* value) {
    add(key, value);
    return checkDuplicatedKey();
  }
  void reHash();
  long getThreshold() const { return _threshold; }

 private:
  long _threshold;
};
