#include "modelling/collections/iterator.h"

#include <cmath>

#include "modelling/env/env.h"

QorDataIterator::QorDataIterator(const QorDiscreteDataCollectionI* collection)
    : QorMemoryManagerObjectI(collection ? collection->getEnv()->getGeneralAllocator() : nullptr),
      _collection(collection) {}

void QorDataIterator::setCollection(const QorDiscreteDataCollectionI* collection) {
  if (!_alloc && collection) _alloc = collection->getEnv()->getGeneralAllocator();
  _collection = collection;
}

// ---- integers ------------------------------------------------------------

void QorIntDataIterator::reset(bool) {
  if (!_collection) {
    ok = false;
    return;
  }
  position = -1;
  ok = next();
}

void QorIntDataIterator::checkMinMax(QorInt lo, QorInt hi) {
  if (lo > min) min = lo;
  if (hi < max) max = hi;
  current = min;
  ok = min <= max;
}

void QorIntDataIterator::reset(QorInt lo, QorInt hi, bool flag) {
  min = -QorIntMax;
  max = QorIntMax;
  checkMinMax(lo, hi);
  reset(flag);
}

bool QorIntDefaultDataIterator::next() {
  if (!_collection) return ok = false;
  auto* c = static_cast<const QorIntCollectionI*>(_collection);
  QorIntArray items = c->getArray();
  QorInt n = items.getSize();
  ok = false;
  for (++position; position < n; ++position) {
    current = items[position];
    if (min <= current && current <= max) return ok = true;
  }
  return false;
}

QorInt QorIntDefaultDataIterator::recomputeMin() {
  if (!_collection) return -QorIntMax;
  QorIntArray items = static_cast<const QorIntCollectionI*>(_collection)->getArray();
  QorInt lo = QorIntMax;
  for (QorInt i = 0, n = items.getSize(); i < n; ++i)
    if (items[i] < lo) lo = items[i];
  return lo;
}

QorInt QorIntDefaultDataIterator::recomputeMax() {
  if (!_collection) return QorIntMax;
  QorIntArray items = static_cast<const QorIntCollectionI*>(_collection)->getArray();
  QorInt hi = -QorIntMax;
  for (QorInt i = 0, n = items.getSize(); i < n; ++i)
    if (items[i] > hi) hi = items[i];
  return hi;
}

// ---- floats ----------------------------------------------------------------

QorNumDataIterator::QorNumDataIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection)
    : QorDataIterator(alloc, collection), min(-HUGE_VAL), max(HUGE_VAL) {}

QorNumDataIterator::QorNumDataIterator(const QorDiscreteDataCollectionI* collection)
    : QorDataIterator(collection), min(-HUGE_VAL), max(HUGE_VAL) {}

void QorNumDataIterator::reset(bool) {
  if (!_collection) {
    ok = false;
    return;
  }
  position = -1;
  ok = next();
}

void QorNumDataIterator::checkMinMax(QorNum lo, QorNum hi) {
  if (lo > min) min = lo;
  if (hi < max) max = hi;
  current = min;
  ok = min <= max;
}

void QorNumDataIterator::reset(QorNum lo, QorNum hi, bool flag) {
  min = -HUGE_VAL;
  max = HUGE_VAL;
  checkMinMax(lo, hi);
  reset(flag);
}

QorNum QorNumDataIterator::recomputeLB() { return -HUGE_VAL; }
QorNum QorNumDataIterator::recomputeUB() { return HUGE_VAL; }

bool QorNumDefaultDataIterator::next() {
  if (!_collection) return ok = false;
  QorNumArray items = static_cast<const QorNumCollectionI*>(_collection)->getArray();
  QorInt n = items.getSize();
  ok = false;
  for (++position; position < n; ++position) {
    current = items[position];
    if (min <= current && current <= max) return ok = true;
  }
  return false;
}

QorNum QorNumDefaultDataIterator::recomputeLB() {
  if (!_collection) return -HUGE_VAL;
  QorNumArray items = static_cast<const QorNumCollectionI*>(_collection)->getArray();
  QorNum lo = HUGE_VAL;
  for (QorInt i = 0, n = items.getSize(); i < n; ++i)
    if (items[i] < lo) lo = items[i];
  return lo;
}

QorNum QorNumDefaultDataIterator::recomputeUB() {
  if (!_collection) return HUGE_VAL;
  QorNumArray items = static_cast<const QorNumCollectionI*>(_collection)->getArray();
  QorNum hi = -HUGE_VAL;
  for (QorInt i = 0, n = items.getSize(); i < n; ++i)
    if (items[i] > hi) hi = items[i];
  return hi;
}

// ---- items -----------------------------------------------------------------

void QorAnyDataIterator::reset(bool) {
  if (!_collection) {
    ok = false;
    return;
  }
  position = -1;
  ok = next();
}

void QorAnyDataIterator::reset(QorAny item, bool) {
  current = item;
  if (!_collection) {
    ok = false;
    position = -1;
    return;
  }
  QorAnyArray items = static_cast<const QorAnyCollectionI*>(_collection)->getArray();
  QorInt n = items.getSize();
  position = _collection->getSize();
  ok = false;
  for (QorInt i = 0; i < n; ++i) {
    if (items[i] == item) {
      ok = true;
      break;
    }
  }
}

bool QorAnyDefaultDataIterator::next() {
  if (!_collection) return ok = false;
  ++position;
  ok = position < _collection->getSize();
  if (ok) current = static_cast<const QorAnyCollectionI*>(_collection)->getValue(position);
  return ok;
}
