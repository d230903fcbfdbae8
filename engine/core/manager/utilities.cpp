#include "engine/core/manager/utilities.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/base/parallel_lock.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"

// ---------------------------------------------------------------------------
// Scratch arrays: a header {in-use flag, next block, capacity} before each.

namespace {
constexpr long HeaderWords = 3;

QacZTRRevBool*& flagOf(long* block) { return reinterpret_cast<QacZTRRevBool*&>(block[0]); }
long*& nextOf(long* block) { return reinterpret_cast<long*&>(block[1]); }
long& capacityOf(long* block) { return block[2]; }

long* newBlock(long length, QacZTRRevBool* flag, long* next) {
  long* block = static_cast<long*>(std::malloc((length + HeaderWords) * sizeof(long)));
  if (!block) QacThrowExceptionNoMoreMemory();
  flagOf(block) = flag;
  nextOf(block) = next;
  capacityOf(block) = length;
  return block;
}

QacZTRRevBool* newFlag() {
  auto* flag = static_cast<QacZTRRevBool*>(std::malloc(sizeof(QacZTRRevBool)));
  if (!flag) QacThrowExceptionNoMoreMemory();
  return new (flag) QacZTRRevBool();
}
}  // namespace

void QacZTRManagerI::initTmpArrays() { _tmpArrays = newBlock(1000, newFlag(), nullptr); }

void QacZTRManagerI::freeTmpArrays() {
  for (long* block = _tmpArrays; block;) {
    long* next = nextOf(block);
    std::free(flagOf(block));
    std::free(block);
    block = next;
  }
  _tmpArrays = nullptr;
}

void* QacZTRManagerI::getAnyTmpArray(long length) {
  long** link = &_tmpArrays;
  for (long* block = _tmpArrays; block; link = &nextOf(block), block = nextOf(block)) {
    QacZTRRevBool* flag = flagOf(block);
    if (flag->getValue()) continue;
    if (capacityOf(block) < length) {
      long* bigger = newBlock(length, flag, nextOf(block));
      *link = bigger;
      std::free(block);
      block = bigger;
    }
    flag->setValue(this, 1);
    return block + HeaderWords;
  }
  long* block = newBlock(length, newFlag(), _tmpArrays);
  _tmpArrays = block;
  flagOf(block)->setValue(this, 1);
  return block + HeaderWords;
}

void QacZTRManagerI::returnAnyTmpArray(void* array) {
  long* block = static_cast<long*>(array) - HeaderWords;
  flagOf(block)->setValue(this, 0);
}

void* QacZTRManagerI::lockAnyArray(long count) {
  if (_arrayLocked) _errorReporter->error(52, "", "Global array already locked");
  if (_globalArraySize < count) {
    std::free(_globalArray);
    _globalArray = static_cast<long*>(std::malloc(count * sizeof(long)));
    if (!_globalArray) QacThrowExceptionNoMoreMemory();
    _globalArraySize = count;
  }
  _arrayLocked.setValue(this, 1);
  return _globalArray;
}

void QacZTRManagerI::unlockArray() { _arrayLocked.setValue(this, 0); }

// ---------------------------------------------------------------------------
// Interned integer arrays

uint64_t QacZTRIntArrayHash::hash(const long* array) {
  const long n = array[-1];
  uint64_t h = 0;
  for (long i = 0; i < n; ++i) h = static_cast<uint64_t>(array[i]) ^ ((h << 7) | (h >> 57));
  return h >> 1;
}

bool QacZTRIntArrayHash::isEqual(const long* a, const long* b) {
  return a[-1] == b[-1] && std::memcmp(a, b, a[-1] * sizeof(long)) == 0;
}

QacZTRIntArraySet::QacZTRIntArraySet(QacZTRManagerI* manager)
    : _manager(manager), _bucketCount(InitialBuckets),
      _buckets(static_cast<Cell**>(manager->allocate(InitialBuckets * sizeof(Cell*)))) {
  std::memset(_buckets, 0, InitialBuckets * sizeof(Cell*));
}

const long* QacZTRIntArraySet::intern(long* scratch) {
  const long* values = scratch + 1;
  Cell** bucket = &_buckets[QacZTRIntArrayHash::hash(values) & (_bucketCount - 1)];
  for (Cell* c = *bucket; c; c = c->_next) {
    if (QacZTRIntArrayHash::isEqual(c->_array, values)) {
      _manager->returnAnyTmpArray(scratch);
      return c->_array;
    }
  }
  const long words = scratch[0] + 1;
  long* copy = static_cast<long*>(_manager->allocate(words * sizeof(long)));
  std::memcpy(copy, scratch, words * sizeof(long));
  Cell* cell = new (_manager) Cell{copy + 1, *bucket};
  _manager->saveValue(bucket);
  *bucket = cell;
  _manager->saveValue(&_count);
  ++_count;
  if (_count > _bucketCount * _loadFactor) doubleSize();
  _manager->returnAnyTmpArray(scratch);
  return copy + 1;
}

void QacZTRIntArraySet::doubleSize() {
  _manager->saveValue(&_bucketCount);
  _manager->saveValue(&_buckets);
  const long oldCount = _bucketCount;
  Cell** old = _buckets;
  _bucketCount = 2 * oldCount;
  _buckets = static_cast<Cell**>(_manager->allocate(_bucketCount * sizeof(Cell*)));
  std::memset(_buckets, 0, _bucketCount * sizeof(Cell*));
  for (long b = 0; b < oldCount; ++b) {
    for (Cell* c = old[b]; c;) {
      Cell* next = c->_next;
      Cell** bucket = &_buckets[QacZTRIntArrayHash::hash(c->_array) & (_bucketCount - 1)];
      _manager->saveValue(&c->_next);
      c->_next = *bucket;
      _manager->saveValue(bucket);
      *bucket = c;
      c = next;
    }
  }
}

const long* QacZTRManagerI::expand(long length, const long* values) {
  if (length == 0) return nullptr;
  long* scratch = static_cast<long*>(getAnyTmpArray(length + 1));
  scratch[0] = length;
  std::memcpy(scratch + 1, values, length * sizeof(long));
  return _intArrays->intern(scratch);
}

const long* QacZTRManagerI::expandAux(long* array) { return _intArrays->intern(array - 1); }

// ---------------------------------------------------------------------------
// Reversible deque

void QacRevAnyDeque::expand(QacZTRManagerI* manager, long count) {
  if (count == 0) {
    manager->saveValue(&_items);
    manager->saveValue(&_count);
    manager->saveValue(&_capacity);
    _items = static_cast<void**>(manager->allocate(2 * sizeof(void*)));
    _items[0] = _items[1] = nullptr;
    _capacity = 2;
    _stamp = manager->_stamp;
    return;
  }
  const long capacity = 2 * (count + 1);
  void** items = static_cast<void**>(manager->allocate(capacity * sizeof(void*)));
  std::memcpy(items, _items, count * sizeof(void*));
  std::memset(items + count, 0, (capacity - count) * sizeof(void*));
  if (_stamp != manager->_stamp) {
    manager->saveValue(&_items);
    manager->saveValue(&_capacity);
  }
  _items = items;
  _capacity = capacity;
}

void QacRevAnyDeque::append(QacZTRManagerI* manager, void* item) {
  if (((_count + 1) & _count) == 0) expand(manager, _count);
  if (_stamp != manager->_stamp) {
    manager->saveValue(&_items[_count]);
    manager->saveValue(&_count);
  }
  _items[_count++] = item;
}

void QacRevAnyDeque::prepend(QacZTRManagerI* manager, void* item) {
  if (((_count + 1) & _count) == 0) expand(manager, _count);
  if (_stamp != manager->_stamp) {
    for (long i = 0; i <= _count; ++i) manager->saveValue(&_items[i]);
    manager->saveValue(&_count);
  }
  std::memmove(_items + 1, _items, _count * sizeof(void*));
  _items[0] = item;
  ++_count;
}

long QacZTRNewClassId() {
  static long counter = 0;
  QacParallel::Lock();
  const long id = ++counter;
  QacParallel::Unlock();
  return id;
}
