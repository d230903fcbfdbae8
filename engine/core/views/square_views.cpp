#include "engine/core/views/square_views.h"

#include <cfenv>
#include <cmath>
#include <new>
#include <ostream>

#include "engine/core/arith/int_square.h"
#include "engine/core/interval/directed.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/views/view_maps.h"

long QacIntPosSquareVarI::_classId = QacZTRNewClassId();

namespace {

// The root rounded to the nearest integer; v a perfect square when its
// square gives v back.
inline long nearestRoot(long v) { return static_cast<long>(std::floor(std::sqrt(double(v)) + 0.5)); }
inline bool perfectSquare(long v, long& root) {
  if (v < 0 || v > QacIntMax - 1) return false;
  root = nearestRoot(v);
  return root * root == v;
}

// Roots of the ends of [lo, hi], rounded away from the inside: -1 for a
// negative end.
long lowerRoot(long lo) {
  if (lo < 0) return -1;
  QacZTRRoundGuard guard;
  std::fesetround(FE_UPWARD);
  volatile double v = double(lo);
  return static_cast<long>(std::ceil(std::sqrt(v)));
}
long upperRoot(long hi) {
  if (hi < 0) return -1;
  QacZTRRoundGuard guard;
  std::fesetround(FE_DOWNWARD);
  volatile double v = double(hi);
  return static_cast<long>(std::floor(std::sqrt(v)));
}

}  // namespace

void QacIntPosSquareVarI::display(std::ostream& out) const {
  out << "QacSquare(";
  _x->display(out);
  out << ") ";
}

long QacIntPosSquareVarI::getMin() const { return QacSaturatedSquare(_x->getMin()); }
long QacIntPosSquareVarI::getMax() const { return QacSaturatedSquare(_x->getMax()); }

void QacIntPosSquareVarI::getRange(long& min, long& max) const {
  _x->getRange(min, max);
  min = QacSaturatedSquare(min), max = QacSaturatedSquare(max);
}

void QacIntPosSquareVarI::setValue(long v) {
  long r;
  if (!perfectSquare(v, r)) fail();
  _x->setValue(r);
}

void QacIntPosSquareVarI::setMin(long v) {
  if (v < 0) return;
  const long r = nearestRoot(v);
  if (r * r == v) {
    _x->setMin(r);
    return;
  }
  if (_x->getMax() < r) fail();
  _x->setMin(v < r * r ? r : r + 1);
}

void QacIntPosSquareVarI::setMax(long v) {
  if (v < 0) fail();
  const long r = nearestRoot(v);
  if (r * r == v) {
    _x->setMax(r);
    return;
  }
  if (_x->getMax() < r) return;
  _x->setMax(v < r * r ? r - 1 : r);
}

void QacIntPosSquareVarI::setRange(long lo, long hi) { _x->setRange(lowerRoot(lo), upperRoot(hi)); }

bool QacIntPosSquareVarI::isInDomain(long v) const {
  long r;
  return perfectSquare(v, r) && _x->isInDomain(r);
}

void QacIntPosSquareVarI::attachDemon(long v, QacIDemonI* d) {
  long r;
  if (perfectSquare(v, r)) _x->attachDemon(r, d);
}

void QacIntPosSquareVarI::detachDemon(long v, QacIDemonI* d) {
  long r;
  if (perfectSquare(v, r)) _x->detachDemon(r, d);
}

long QacIntPosSquareVarI::getNextHigher(long v) const {
  const long lo = getMin(), hi = getMax();
  if (lo > v) return lo;
  if (hi <= v) return v;
  long s = nearestRoot(v);
  if (v < s * s) --s;
  const long n = _x->getNextHigher(s);
  return n == s ? v : n * n;
}

long QacIntPosSquareVarI::getNextLower(long v) const {
  if (v <= 0) return v;
  const long hi = getMax();
  if (hi < v) return hi;
  long s = nearestRoot(v);
  if (v > s * s) ++s;
  const long n = _x->getNextLower(s);
  return n == s ? v : n * n;
}

bool QacIntPosSquareVarI::isInDelta(long v) const {
  long r;
  return perfectSquare(v, r) && _x->isInDelta(r);
}

void QacIntPosSquareVarI::removeValue(long v) {
  long r;
  if (perfectSquare(v, r)) _x->removeValue(r);
}

void QacIntPosSquareVarI::removeInterval(long lo, long hi) { _x->removeInterval(lowerRoot(lo), upperRoot(hi)); }

void QacIntPosSquareVarI::setDomainUsingVar(QacZTRIntVarI* y) {
  _x->setRange(lowerRoot(y->getMin()), upperRoot(y->getMax()));
  const long xmin = _x->getMin(), xmax = _x->getMax();
  for (long i = xmin; i < xmax;) {
    if (!y->isInDomain(i * i)) _x->removeValue(i);
    const long next = _x->getNextHigher(i);
    if (next == i) break;
    i = next;
  }
  if (!y->isInDomain(xmax * xmax)) _x->removeValue(xmax);
}

QacDomainIndexerI* QacIntPosSquareVarI::getIndexer() {
  return new (getManager()) QacIntPosSquareVarIndexerI(QacSquareMap{}, _x->getIndexer());
}

QacDeltaIteratorI* QacIntPosSquareVarI::getDeltaIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<QacSquareMap>::build(buffer, {}, [this](void* b) { return _x->getDeltaIterator(b); });
}

QacDeltaIteratorI* QacIntPosSquareVarI::getHoleIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<QacSquareMap>::build(buffer, {}, [this](void* b) { return _x->getHoleIterator(b); });
}

QacZTRIntVarI* QacBuildPosSquare(QacZTRManagerI* manager, QacZTRIntVarI* x, const char* name) {
  QacIntPosSquareVarI* view = new (manager) QacIntPosSquareVarI(manager, x);
  if (name) view->setName(name);
  return view;
}
