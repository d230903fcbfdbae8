#include "modelling/collections/range.h"

#include <cmath>
#include <ostream>

#include "modelling/env/env.h"
#include "modelling/objects/typed_value.h"

QorDataCollectionI* QorIntRangeI::copy() const { return makeClone(getEnv()); }

QorDataCollectionI* QorIntRangeI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorIntRangeI(env, getLB(), getUB());
  copyNameTo(clone);
  return clone;
}

void QorIntRangeI::display(std::ostream& out) const { out << "[" << _lb << " ," << _ub << "]"; }

// An open side makes the range report QorIntMax items, whatever the other bound.
QorInt QorIntRangeI::getSize() const {
  if (_lb == -QorIntMax || _ub == QorIntMax) return QorIntMax;
  if (_lb == QorIntMax || _ub == -QorIntMax) return 0;
  return _ub - _lb + 1;
}

QorInt QorIntRangeI::getIndex(QorInt value) const {
  if (value < _lb || value > _ub) return -1;
  return QorSubOverflow0(static_cast<QorNum>(value), static_cast<QorNum>(_lb));
}

QorInt QorIntRangeI::getValue(QorInt position) const {
  if (position < 0) throw QorWrongUsage("QorIntRangeI::getValue(QorInt index): index is negative");
  if (position >= getSize()) throw QorWrongUsage("QorIntRangeI::getValue(QorInt index): index is out of bound");
  return _lb + position;
}

QorObjectBase QorIntRangeI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }

QorIntArray QorIntRangeI::getArray() const {
  QorArrayI* array = new (getEnv()) QorArrayI(getEnv(), 0, sizeof(QorInt));
  for (QorInt v = _lb; v <= _ub; ++v) array->add<QorInt>(v);
  return QorIntArray(array);
}

QorDataIterator* QorIntRangeI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorIntRange::Iterator(alloc, this, -QorIntMax, QorIntMax);
}

QorInt QorIntRangeI::step(QorInt value, QorInt offset, bool next, bool circular) const {
  QorInt p = getIndex(value);
  if (p < 0) {
    throw QorCollectionElementNotFoundException(QorOperatorException::IntValue, value, next, circular);
  }
  QorInt q = next ? p + offset : p - offset;
  QorInt size = getSize();
  if (circular) {
    q = q % size;
    if (q < 0) q += size;
  } else if (q < 0 || q >= size) {
    throw QorOperatorNextElementNotFoundException(QorOperatorException::IntValue, value, next, false);
  }
  return getFirst() + q;
}

QorInt QorIntRangeI::getNext(QorInt value, QorInt offset) const { return step(value, offset, true, false); }
QorInt QorIntRangeI::getPrevious(QorInt value, QorInt offset) const { return step(value, offset, false, false); }
QorInt QorIntRangeI::getNextC(QorInt value, QorInt offset) const { return step(value, offset, true, true); }
QorInt QorIntRangeI::getPreviousC(QorInt value, QorInt offset) const { return step(value, offset, false, true); }

void QorIntRangeI::setLB(QorInt value) {
  checkMutable();
  _lb = value;
}

void QorIntRangeI::setUB(QorInt value) {
  checkMutable();
  _ub = value;
}

QorDataCollectionI* QorNumRangeI::copy() const { return makeClone(getEnv()); }

QorDataCollectionI* QorNumRangeI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorNumRangeI(env, _lb, _ub);
  copyNameTo(clone);
  return clone;
}

void QorNumRangeI::display(std::ostream& out) const { out << "[" << _lb << " ," << _ub << "]"; }

// ---- handles ---------------------------------------------------------------

QorIntRange::QorIntRange(QorEnvI* env) : QorIntCollection(new (env) QorIntRangeI(env)) {}
QorIntRange::QorIntRange(QorEnvI* env, QorInt lb, QorInt ub) : QorIntCollection(new (env) QorIntRangeI(env, lb, ub)) {}

QorIntRangeI* QorIntRange::rimpl() const {
  if (!_impl) throw QorEmptyHandleException("QorIntRange: Using empty handle");
  return getImpl();
}

QorNumRange::QorNumRange(QorEnvI* env) : QorContinuousData(new (env) QorNumRangeI(env, -HUGE_VAL, HUGE_VAL)) {}
QorNumRange::QorNumRange(QorEnvI* env, QorNum lb, QorNum ub) : QorContinuousData(new (env) QorNumRangeI(env, lb, ub)) {}

QorNumRangeI* QorNumRange::rimpl() const {
  if (!_impl) throw QorEmptyHandleException("QorNumRange: Using empty handle");
  return getImpl();
}

// ---- range iterator ----------------------------------------------------------

QorIntRange::Iterator::Iterator(const QorIntRangeI* range, QorInt lo, QorInt hi) : QorIntDataIterator(range, lo, hi) {
  if (range) placeOn(lo, hi);
}

QorIntRange::Iterator::Iterator(QorGenAlloc* alloc, const QorIntRangeI* range, QorInt lo, QorInt hi)
    : QorIntDataIterator(alloc, range, lo, hi) {
  if (range) placeOn(lo, hi);
}

void QorIntRange::Iterator::placeOn(QorInt lo, QorInt hi) {
  min = range()->getLB();
  max = range()->getUB();
  checkMinMax(lo, hi);
}

// An unbounded range is never stepped through: only the value reset placed the
// iterator on is seen.
bool QorIntRange::Iterator::next() {
  if (min == -QorIntMax || max == QorIntMax) return ok = false;
  ++current;
  return ok = current <= max;
}

void QorIntRange::Iterator::reset(bool) {
  if (!_collection) {
    ok = false;
    return;
  }
  min = range()->getLB();
  max = range()->getUB();
  current = min;
  ok = min <= max;
}

void QorIntRange::Iterator::reset(QorInt lo, QorInt hi, bool) {
  if (!_collection) {
    ok = false;
    return;
  }
  placeOn(lo, hi);
}

QorInt QorIntRange::Iterator::recomputeMin() { return range() ? range()->getLB() : -QorIntMax; }
QorInt QorIntRange::Iterator::recomputeMax() { return range() ? range()->getUB() : QorIntMax; }
