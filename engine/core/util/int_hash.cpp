#include "engine/core/util/int_hash.h"

#include <iostream>

#include "engine/core/manager/manager.h"

// ---------------------------------------------------------------- buckets

void* QacZTRBucketHashTableI::allocate(uint64_t bytes) const { return operator new(bytes, _manager); }

void QacZTRBucketHashTableI::makeBuckets(uint64_t count) {
  if (count > (uint64_t(1) << 60)) throw std::bad_array_new_length();
  _buckets = static_cast<QacZTRHashTableEltI**>(allocate(count * sizeof(QacZTRHashTableEltI*)));
  for (uint64_t i = 0; i < count; ++i) _buckets[i] = &_sentinel;
  _mask = count - 1;
}

QacZTRBucketHashTableI::QacZTRBucketHashTableI(QacZTRManagerI* manager)
    : _manager(manager), _buckets(nullptr), _mask(0), _sentinel(0, QacZTRHashEmpty, nullptr) {
  makeBuckets(8);
}

QacZTRBucketHashTableI::QacZTRBucketHashTableI(QacZTRManagerI* manager, int64_t n)
    : _manager(manager), _buckets(nullptr), _mask(0), _sentinel(0, QacZTRHashEmpty, nullptr) {
  uint64_t count = 2;
  if (n >= 3) {
    count = 4;
    while (count < uint64_t(n)) count *= 2;
  }
  makeBuckets(count);
}

void QacZTRBucketHashTableI::rehash(int64_t n) {
  if (n < 0 || _mask >= uint64_t(n)) return;
  QacZTRHashTableEltI** old = _buckets;
  const uint64_t oldCount = _mask + 1;
  makeBuckets(oldCount * 2);
  for (uint64_t i = 0; i < oldCount; ++i) {
    QacZTRHashTableEltI* e = old[i];
    while (e != &_sentinel) {
      QacZTRHashTableEltI* next = e->_next;
      QacZTRHashTableEltI** bucket = &_buckets[uint64_t(e->_key) & _mask];
      e->_next = *bucket;
      *bucket = e;
      e = next;
    }
  }
}

void QacZTRBucketHashTableI::buildArray(int64_t* values, int64_t offset) const {
  for (uint64_t i = 0; i <= _mask; ++i)
    for (const QacZTRHashTableEltI* e = _buckets[i]; e != &_sentinel; e = e->_next)
      values[uint64_t(e->_key) - uint64_t(offset)] = e->_value;
}

int64_t* QacZTRBucketHashTableI::computeValueArray(int64_t n) const {
  int64_t* values = static_cast<int64_t*>(allocate(uint64_t(n) * sizeof(int64_t)));
  int64_t k = 0;
  for (uint64_t i = 0; i <= _mask; ++i)
    for (const QacZTRHashTableEltI* e = _buckets[i]; e != &_sentinel; e = e->_next) values[k++] = e->_value;
  return values;
}

void QacZTRBucketHashTableI::print() const { print(std::cout); }

void QacZTRBucketHashTableI::print(std::ostream& stream) const {
  for (uint64_t i = 0; i <= _mask; ++i) {
    stream << "bucket:" << i << std::endl;
    for (const QacZTRHashTableEltI* e = _buckets[i]; e != &_sentinel; e = e->_next)
      stream << "key:" << e->_key << " mod:" << (uint64_t(e->_key) & _mask) << " val:" << e->_value << std::endl;
  }
}

// ---------------------------------------------------------------- filled, then closed

int64_t* QacZTRNewHashTable::newDirectArray(uint64_t size) const {
  if (size == 0 || size > (uint64_t(1) << 60)) throw std::bad_array_new_length();
  int64_t* a = static_cast<int64_t*>(operator new(size * sizeof(int64_t), _manager));
  for (uint64_t i = 0; i < size; ++i) a[i] = QacZTRHashEmpty;
  return a;
}

QacZTRNewHashTable::QacZTRNewHashTable(QacZTRManagerI* manager, int64_t lo, int64_t hi)
    : _manager(manager), _direct(nullptr), _count(0), _min(lo), _max(hi), _buckets(nullptr) {
  _direct = newDirectArray(uint64_t(hi) - uint64_t(lo) + 1);
}

QacZTRNewHashTable::QacZTRNewHashTable(QacZTRManagerI* manager, int64_t n)
    : _manager(manager), _direct(nullptr), _count(0), _min(INT64_MAX), _max(-INT64_MAX), _buckets(nullptr) {
  _buckets = new (operator new(sizeof(QacZTRBucketHashTableI), manager)) QacZTRBucketHashTableI(manager, n);
}

QacZTRNewHashTable::QacZTRNewHashTable(QacZTRManagerI* manager)
    : _manager(manager), _direct(nullptr), _count(0), _min(INT64_MAX), _max(-INT64_MAX), _buckets(nullptr) {
  _buckets = new (operator new(sizeof(QacZTRBucketHashTableI), manager)) QacZTRBucketHashTableI(manager);
}

bool QacZTRNewHashTable::add(int64_t key, int64_t value) {
  if (_direct) {
    if (key < _min || key > _max) return true;
    int64_t& slot = _direct[uint64_t(key) - uint64_t(_min)];
    if (slot != QacZTRHashEmpty) return false;
    slot = value;
    ++_count;
    return true;
  }
  if (_buckets->isIn(key)) return false;
  if (key < _min) _min = key;
  if (key > _max) _max = key;
  _buckets->rehash(_count);
  _buckets->add(key, value);
  ++_count;
  return true;
}

void QacZTRNewHashTable::close(int64_t factor) {
  if (_direct || _count == 0) return;
  const uint64_t range = uint64_t(_max) - uint64_t(_min) + 1;
  const uint64_t room = uint64_t(factor) * 4 * uint64_t(_count);
  // A range that wraps to 0 spans every 64-bit key: never direct.
  if (range == 0 || room < range) return;
  _direct = newDirectArray(range);
  _buckets->buildArray(_direct, _min);
  _buckets = nullptr;
}

int64_t* QacZTRNewHashTable::computeValueArray() const {
  if (!_direct) return _buckets->computeValueArray(_count);
  int64_t* values = static_cast<int64_t*>(operator new(uint64_t(_count) * sizeof(int64_t), _manager));
  const uint64_t size = uint64_t(_max) - uint64_t(_min) + 1;
  int64_t k = 0;
  for (uint64_t i = 0; i < size; ++i)
    if (_direct[i] != QacZTRHashEmpty) values[k++] = _direct[i];
  return values;
}
