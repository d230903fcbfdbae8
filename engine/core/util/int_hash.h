// Hash tables from signed 64-bit keys to 64-bit values for constraints that
// index values and tuples. All memory comes from the manager's reversible
// heap and is never given back one block at a time. The smallest 64-bit
// integer marks an absent value and cannot be stored.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <new>

class QacZTRManagerI;

constexpr int64_t QacZTRHashEmpty = INT64_MIN;

struct QacZTRHashTableEltI {
  QacZTRHashTableEltI(int64_t key, int64_t value, QacZTRHashTableEltI* next) : _key(key), _value(value), _next(next) {}
  int64_t _key;
  int64_t _value;
  QacZTRHashTableEltI* _next;
};

// Chained buckets ending at a sentinel; a key's bucket is key AND mask.
class QacZTRBucketHashTableI {
 public:
  explicit QacZTRBucketHashTableI(QacZTRManagerI* manager);
  QacZTRBucketHashTableI(QacZTRManagerI* manager, int64_t n);
  QacZTRBucketHashTableI(const QacZTRBucketHashTableI&) = delete;  // chains end at the own sentinel
  QacZTRBucketHashTableI& operator=(const QacZTRBucketHashTableI&) = delete;

  // A new head of the key's chain: no duplicate check, no growth.
  void add(int64_t key, int64_t value) {
    QacZTRHashTableEltI** bucket = &_buckets[uint64_t(key) & _mask];
    *bucket = new (allocate(sizeof(QacZTRHashTableEltI))) QacZTRHashTableEltI(key, value, *bucket);
  }
  bool isIn(int64_t key) const {
    for (const QacZTRHashTableEltI* e = _buckets[uint64_t(key) & _mask]; e != &_sentinel; e = e->_next)
      if (e->_key == key) return true;
    return false;
  }
  // The value, or QacZTRHashEmpty when the key is absent.
  int64_t getValue(int64_t key) {
    _sentinel._key = key;
    const QacZTRHashTableEltI* e = _buckets[uint64_t(key) & _mask];
    while (e->_key != key) e = e->_next;
    return e->_value;
  }
  // The key must be present.
  int64_t getValueInTable(int64_t key) const {
    const QacZTRHashTableEltI* e = _buckets[uint64_t(key) & _mask];
    while (e->_key != key) e = e->_next;
    return e->_value;
  }
  // Doubles the buckets once when the mask is below n.
  void rehash(int64_t n);
  void buildArray(int64_t* values, int64_t offset) const;
  // n values in bucket order; n must be at least the number of keys.
  int64_t* computeValueArray(int64_t n) const;
  void print() const;
  void print(std::ostream& stream) const;
  uint64_t getBucketCount() const { return _mask + 1; }

 private:
  void* allocate(uint64_t bytes) const;
  void makeBuckets(uint64_t count);

  QacZTRManagerI* _manager;
  QacZTRHashTableEltI** _buckets;
  uint64_t _mask;
  QacZTRHashTableEltI _sentinel;
};

// Filled in bucket mode, then closed into a direct array indexed by key - min
// when the keys are dense enough.
class QacZTRNewHashTable {
 public:
  // Direct mode over lo .. hi from the start.
  QacZTRNewHashTable(QacZTRManagerI* manager, int64_t lo, int64_t hi);
  QacZTRNewHashTable(QacZTRManagerI* manager, int64_t n);
  explicit QacZTRNewHashTable(QacZTRManagerI* manager);

  // False when the key is already there (its first value stays); in direct
  // mode a key outside [min, max] is ignored and answers true.
  bool add(int64_t key, int64_t value);
  // Switches to direct mode when factor x 4 x count >= max - min + 1.
  void close(int64_t factor);
  int64_t* computeValueArray() const;
  int64_t getValue(int64_t key) const {
    if (_direct) {
      if (key < _min || key > _max) return QacZTRHashEmpty;
      return _direct[uint64_t(key) - uint64_t(_min)];
    }
    return _buckets->getValue(key);
  }
  bool isDirect() const { return _direct != nullptr; }
  int64_t getCount() const { return _count; }
  int64_t getMinKey() const { return _min; }
  int64_t getMaxKey() const { return _max; }
  const QacZTRBucketHashTableI* getBucketTable() const { return _buckets; }

 private:
  int64_t* newDirectArray(uint64_t size) const;

  QacZTRManagerI* _manager;
  int64_t* _direct;
  int64_t _count;
  int64_t _min;
  int64_t _max;
  QacZTRBucketHashTableI* _buckets;
};
