#include "engine/core/element/element_cst.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/element/element_const.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"

namespace {
constexpr long QacIntMaxValue = 9007199254740991L;
}  // namespace

QacZTRElemCst::QacZTRElemCst(long size, const long* values, QacZTRIntExp index)
    : QacRealIntExpI(index.getImpl()->getManager()), _size(size), _values(values),
      _index(index.getImpl()->getVariable()) {}

void QacZTRElemCst::checkIndexMeetsArray(long& lo, long& hi) const {
  lo = std::max(_index->getMin(), 0L);
  hi = std::min(_index->getMax(), _size - 1);
  if (hi < 0 || lo >= _size) fail();
}

long QacZTRElemCst::getMin() const {
  long lo, hi;
  checkIndexMeetsArray(lo, hi);
  if (_index->getMin() < 0 || _index->getMax() >= _size) return -QacIntMaxValue;
  long best = _values[lo];
  for (long p = lo; p < hi;) {
    p = _index->getNextHigher(p);
    best = std::min(best, _values[p]);
  }
  return best;
}

long QacZTRElemCst::getMax() const {
  long lo, hi;
  checkIndexMeetsArray(lo, hi);
  if (_index->getMin() < 0 || _index->getMax() >= _size) return QacIntMaxValue;
  long best = _values[lo];
  for (long p = lo; p < hi;) {
    p = _index->getNextHigher(p);
    best = std::max(best, _values[p]);
  }
  return best;
}

void QacZTRElemCst::setRange(long a, long b) {
  const long m = getMin(), M = getMax();
  if (M < m) fail();
  if (a <= m && M <= b) return;
  if (M < a || b < m || b < a) fail();
  long lo = std::max(_index->getMin(), 0L), hi = std::min(_index->getMax(), _size - 1);
  // The first position that fits, upward from lo.
  long first = lo;
  if (!_index->isInDomain(first)) first = _index->getNextHigher(first);
  while (first < hi && !fits(first, a, b)) first = _index->getNextHigher(first);
  if (first > hi) _index->setRange(1, 0);
  if (first == hi) {
    if (!fits(hi, a, b)) fail();
    _index->setValue(hi);
    return;
  }
  // The last position that fits, downward from hi.
  long last = hi;
  if (!_index->isInDomain(last)) last = _index->getNextLower(last);
  while (last > first && !fits(last, a, b)) last = _index->getNextLower(last);
  _index->setRange(first, last);
  for (long p = _index->getNextHigher(first); p < last; p = _index->getNextHigher(p))
    if (!fits(p, a, b)) _index->removeValue(p);
}

const long* QacZTRElemCst::sharedValues() const {
  return QacZTRConstIntArray(_manager, _size, _values).getValues();
}

QacZTRConstraintI* QacZTRElemCst::getConstraintEq(QacZTRIntExp y) {
  return QacElementEqInternal(y.getImpl()->getVariable(), sharedValues(), _index, nullptr);
}

void QacZTRElemCst::markDependency(QacIDemonI* demon) { _index->markDependency(demon); }

QacZTRIntVarI* QacZTRElemCst::createVariable() {
  QacZTRIntVar result;
  result._ctor(_manager, _size, _values);
  _manager->add(QacElementEqInternal(result.getVarImpl(), sharedValues(), _index, nullptr));
  return result.getVarImpl();
}

void QacZTRElemCst::display(std::ostream& out) const {
  out << "QacElem ";
  const long a = _index->isInDomain(0) ? 0 : _index->getNextHigher(0);
  const bool exists = a >= 0 && _index->isInDomain(a);
  if (exists && a < _size) {
    const long b = _index->isInDomain(_size - 1) ? _size - 1 : _index->getNextLower(_size - 1);
    if (a == b) {
      out << _values[a];
      return;
    }
    out << "[";
    for (long p = a; p < b; p = _index->getNextHigher(p)) out << _values[p] << " ";
    out << _values[b] << "]";
    return;
  }
  out << "Bad Index:" << *_index << ")";
}

QacZTRIntExpI* QacElem(QacZTRConstIntArray values, QacZTRIntExp index) {
  QacZTRManagerI* m = index.getImpl()->getManager();
  const long n = values.getSize();
  QacZTRIntExpI* x = index.getImpl();
  if (x->isBound() && x->getValue() >= 0 && x->getValue() < n) return QacIntConst(m, values.getValues()[x->getValue()]);
  return new (m) QacZTRElemCst(n, values.getValues(), index);
}

QacZTRIntExpI* QacElem(QacZTRIntArray values, QacZTRIntExp index) {
  QacZTRManagerI* m = index.getImpl()->getManager();
  const long n = values.getImpl() ? values._getSize() : 0;
  QacZTRIntExpI* x = index.getImpl();
  if (x->isBound() && x->getValue() >= 0 && x->getValue() < n) return QacIntConst(m, values[x->getValue()]);
  return QacElem(QacZTRConstIntArray(m, n, values.getImpl()), index);
}

QacZTRIntExpI* QacShiftedIntElement(QacZTRIntArray array, QacZTRIntExp index, long offset) {
  QacZTRManagerI* m = index.getImpl()->getManager();
  return new (m) QacZTRElemCst(array._getSize() - offset, array.getImpl() + offset, index);
}
