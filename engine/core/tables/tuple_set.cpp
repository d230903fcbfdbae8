#include "engine/core/tables/tuple_set.h"

#include <iostream>
#include <new>
#include <vector>

#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/int_hash.h"
#include "engine/core/util/msort.h"
#include "engine/core/util/usage_error.h"

namespace {
inline void mix(uint64_t& a, uint64_t& b, uint64_t& c) {
  a = (a - b - c) ^ (c >> 13);
  b = (b - c - a) ^ (a << 8);
  c = (c - a - b) ^ (b >> 13);
  a = (a - b - c) ^ (c >> 12);
  b = (b - c - a) ^ (a << 16);
  c = (c - a - b) ^ (b >> 5);
  a = (a - b - c) ^ (c >> 3);
  b = (b - c - a) ^ (a << 10);
  c = (c - a - b) ^ (b >> 15);
}
}  // namespace

uint64_t QacHashTuple(const long* values, long length) {
  uint64_t a = 0x9e3779b9, b = 0x9e3779b9, c = 1234321;
  const long* k = values;
  long len = length;
  while (len >= 3) {
    a += static_cast<uint64_t>(k[0]);
    b += static_cast<uint64_t>(k[1]);
    c += static_cast<uint64_t>(k[2]);
    mix(a, b, c);
    k += 3;
    len -= 3;
  }
  c += 4 * static_cast<uint64_t>(length);
  if (len == 2) {
    a += static_cast<uint64_t>(k[0]);
    b += static_cast<uint64_t>(k[1]);
  } else if (len == 1) {
    a += static_cast<uint64_t>(k[0]);
  }
  mix(a, b, c);
  return c;
}

// -------------------------------------------------------------- holo records

QacZTRHoloSharedTupleI::QacZTRHoloSharedTupleI(QacZTRManagerI* manager, QacZTRECSharedTupleI* tuple, long n)
    : _probeValues(QacHeapArray<long>(manager, n)),
      _probeSuccessors(QacHeapArray<QacZTRHoloSharedTupleI*>(manager, n)),
      _sharedTuple(tuple),
      _n(n) {}

long QacZTRHoloSharedTupleI::getValue(long i) const { return _sharedTuple->_values[i]; }

QacZTRHoloSharedTupleI* QacZTRHoloSharedTupleI::getNext(long i, long a) {
  QacZTRHoloSharedTupleI* h = this;
  for (;;) {
    if (h->_probeValues[i] == a) return h->_probeSuccessors[i];
    h = h->_next;
    if (!h) return nullptr;
    if (h->getValue(i) == a) return h;
  }
}

void QacZTRHoloSharedTupleI::print() const {
  std::cout << "holo no" << _number << "\n";
  for (long j = 0; j < _n; ++j) std::cout << _sharedTuple->_values[j] << " ";
  std::cout << "\n";
  for (long i = 0; i < _n; ++i) {
    std::cout << "s(" << i << "," << _probeValues[i] << ")=";
    if (_probeSuccessors[i])
      std::cout << _probeSuccessors[i]->_number << " ";
    else
      std::cout << "nil ";
  }
  std::cout << std::endl;
}

// -------------------------------------------------------------- shared tuples

QacZTRECSharedTupleI::QacZTRECSharedTupleI(QacZTRManagerI* manager, const long* values, long size)
    : _values(values),
      _nextWithSameValue(QacHeapArray<QacZTRECSharedTupleI*>(manager, size)),
      _holo(manager, this, size) {}

void QacZTRECSharedTupleI::print() const {
  for (long j = 0; j < _holo._n; ++j) std::cout << _values[j] << " ";
  std::cout << std::endl;
}

QacZTRECVarOfSharedTupleI::QacZTRECVarOfSharedTupleI(QacZTRManagerI* manager)
    : _valueMap(new (manager) QacZTRNewHashTable(manager)) {}

void QacZTRECVarOfSharedTupleI::defineFirst(QacZTRManagerI* manager, long count) {
  _heads = QacHeapArray<QacZTRECSharedTupleI*>(manager, count);
  _counts = QacHeapArray<long>(manager, count);
  _maxCount = 0;
}

long QacZTRECVarOfSharedTupleI::getDistinctCount() const { return _valueMap->getCount(); }

long QacZTRECVarOfSharedTupleI::getIndex(long value) const {
  const int64_t d = _valueMap->getValue(value);
  return d == QacZTRHashEmpty ? -1 : d;
}

void QacZTRECVarOfSharedTupleI::addSharedTuple(long position, QacZTRECSharedTupleI* tuple) {
  const long d = _valueMap->getValue(tuple->_values[position]);
  tuple->_nextWithSameValue[position] = _heads[d];
  _heads[d] = tuple;
  if (++_counts[d] > _maxCount) _maxCount = _counts[d];
}

// -------------------------------------------------------------- the set

QacZTRECSetOfSharedTupleI::QacZTRECSetOfSharedTupleI(QacZTRManagerI* manager, long arity)
    : _manager(manager), _arity(arity) {}

void QacZTRECSetOfSharedTupleI::add(const long* values, long size) {
  if (size != _arity) _manager->getErrorReporter()->error(5, "QacTupleSet::add", "bad array size", int64_t(size));
  if (_closed) _manager->getErrorReporter()->error(55, "QacTupleSet::add", "the tuple set is already closed");
  auto* tuple = new (_manager) QacZTRECSharedTupleI(_manager, values, size);
  tuple->_nextInList = _tuples;
  _tuples = tuple;
  ++_count;
}

long QacZTRECSetOfSharedTupleI::computeCode(const long* values) const {
  return static_cast<long>(QacHashTuple(values, _arity));
}

long QacZTRECSetOfSharedTupleI::isIn(const long* values, long size) const {
  if (size != _arity) _manager->getErrorReporter()->error(5, "QacTupleSet::isIn", "bad array size", int64_t(size));
  if (!_closed) QacZTRTupleSetNotClosed(_manager, "QacTupleSet::isIn");
  const uint64_t bucket = QacHashTuple(values, _arity) & static_cast<uint64_t>(_bucketMask);
  for (const QacZTRECSharedTupleI* t = _buckets[bucket]; t; t = t->_nextInBucket) {
    long j = 0;
    while (j < _arity && t->_values[j] == values[j]) ++j;
    if (j == _arity) return 1;
  }
  return 0;
}

void QacZTRECSetOfSharedTupleI::close() {
  // No engine decides the form here: the set's own field does.
  if (_representation == Holo)
    holoTupleClose();
  else
    oldECTupleClose();
}

void QacZTRECSetOfSharedTupleI::buildIndexes() {
  _valueIndexes = QacHeapArray<QacZTRECVarOfSharedTupleI*>(_manager, _arity);
  for (long j = 0; j < _arity; ++j) {
    auto* index = new (_manager) QacZTRECVarOfSharedTupleI(_manager);
    long next = 0;
    for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList)
      if (index->_valueMap->add(t->_values[j], next)) ++next;
    index->_valueMap->close(2);
    index->defineFirst(_manager, next);
    _valueIndexes[j] = index;
  }
  // Walking newest first and pushing at the heads leaves the earliest first.
  for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList)
    for (long j = 0; j < _arity; ++j) _valueIndexes[j]->addSharedTuple(j, t);
  long buckets = 1;
  while (buckets < _count) buckets *= 2;
  _bucketMask = buckets - 1;
  _buckets = QacHeapArray<QacZTRECSharedTupleI*>(_manager, buckets);
  for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) {
    QacZTRECSharedTupleI** slot = &_buckets[QacHashTuple(t->_values, _arity) & static_cast<uint64_t>(_bucketMask)];
    t->_nextInBucket = *slot;
    *slot = t;
  }
}

void QacZTRECSetOfSharedTupleI::oldECTupleClose() {
  if (_closed) return;
  buildIndexes();
  _closed = 1;
}

void QacZTRECSetOfSharedTupleI::holoTupleClose() {
  if (_closed) return;
  buildIndexes();
  _closed = 1;
  _sortedValues = QacHeapArray<long*>(_manager, _arity);
  _valueRanks = QacHeapArray<long*>(_manager, _arity);
  std::vector<QacZTRValIndex> pairs;
  for (long j = 0; j < _arity; ++j) {
    const QacZTRNewHashTable* map = _valueIndexes[j]->_valueMap;
    pairs.clear();
    for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) {
      const long d = map->getValue(t->_values[j]);
      if (d == static_cast<long>(pairs.size())) pairs.push_back({t->_values[j], d});
    }
    const long count = static_cast<long>(pairs.size());
    if (count > 1) QacMsortWords(pairs.data(), static_cast<uint64_t>(count), 2, QacCPValIndexCompare);
    _sortedValues[j] = QacHeapArray<long>(_manager, count);
    _valueRanks[j] = QacHeapArray<long>(_manager, count);
    for (long r = 0; r < count; ++r) {
      _sortedValues[j][r] = pairs[r]._value;
      _valueRanks[j][pairs[r]._index] = r;
    }
  }
  long number = _count - 1;
  QacZTRHoloSharedTupleI* later = nullptr;
  for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) {
    t->_holo._number = number--;
    t->_holo._next = later;
    later = &t->_holo;
  }
  std::vector<QacZTRHoloSharedTupleI*> lastSeen;
  for (long j = 0; j < _arity; ++j) {
    const long distinct = _valueIndexes[j]->getDistinctCount();
    if (distinct == 0) continue;
    lastSeen.assign(static_cast<size_t>(distinct), nullptr);
    const QacZTRNewHashTable* map = _valueIndexes[j]->_valueMap;
    long c = distinct - 1;
    for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) {
      t->_holo._probeValues[j] = _sortedValues[j][c];
      t->_holo._probeSuccessors[j] = lastSeen[c];
      lastSeen[_valueRanks[j][map->getValue(t->_values[j])]] = &t->_holo;
      c = c == 0 ? distinct - 1 : c - 1;
    }
  }
}

int QacTupleCompare(const void* a, const void* b) {
  const QacZTRECSharedTupleI* x = *static_cast<QacZTRECSharedTupleI* const*>(a);
  const QacZTRECSharedTupleI* y = *static_cast<QacZTRECSharedTupleI* const*>(b);
  const long n = x->_holo._n;
  for (long j = 0; j < n; ++j) {
    if (x->_values[j] < y->_values[j]) return 1;
    if (x->_values[j] > y->_values[j]) return -1;
  }
  return 0;
}

int QacCPValIndexCompare(const void* a, const void* b) {
  const long x = static_cast<const QacZTRValIndex*>(a)->_value;
  const long y = static_cast<const QacZTRValIndex*>(b)->_value;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void QacZTRECSetOfSharedTupleI::internalSort() {
  if (!_tuples) return;
  std::vector<QacZTRECSharedTupleI*> list;
  for (QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) list.push_back(t);
  QacMsortWords(list.data(), list.size(), 1, QacTupleCompare);
  for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->_nextInList = list[i + 1];
  list.back()->_nextInList = nullptr;
  _tuples = list.front();
}

void QacZTRECSetOfSharedTupleI::internaldisplay() const {
  std::cout << "\n";
  for (const QacZTRECSharedTupleI* t = _tuples; t; t = t->_nextInList) {
    std::cout << "<";
    for (long j = 0; j < _arity; ++j) std::cout << t->_values[j] << " ";
    std::cout << ">\n";
  }
  std::cout.flush();
}

QacZTRIntTupleSet::QacZTRIntTupleSet(QacZTRManagerI* manager, long arity)
    : _impl(new (manager) QacZTRECSetOfSharedTupleI(manager, arity)) {}

QacZTRECSetOfSharedTupleI* QacZTREmptyTupleSet(QacZTRManagerI* manager) {
  auto* set = new (manager) QacZTRECSetOfSharedTupleI(manager, 0);
  set->close();
  return set;
}

void QacZTRTupleSetNotClosed(QacZTRManagerI* manager, const char* context) {
  manager->getErrorReporter()->error(56, context, "the tuple set is not closed");
}
