#include "engine/core/globals/distance.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/domain_var.h"

namespace {
// Bounds lie within +-2^53: the exact sum fits, then it is clamped.
inline long sat(long a, long b) { return QacClampInt(a + b); }
template <bool Saturate>
inline long shifted(long a, long b) {
  return Saturate ? sat(a, b) : a + b;
}

// Removes [lo, hi] from x when the interval is not empty and meets x.
void removeZone(QacZTRIntVarI* x, long lo, long hi) {
  if (lo <= hi && x->getMax() >= lo && x->getMin() <= hi) x->removeInterval(lo, hi);
}

template <class C, void (C::*Member)()>
void attach(QacZTRManagerI* m, C* c, QacZTRIntVarI* x, const char* name, bool domain) {
  if (x->isBound()) return;
  auto* demon = new (m) QacZTRMemberDemonI<C, Member>(c, name);
  if (domain)
    x->whenDomain(demon);
  else
    x->whenRange(demon);
}

bool needsSaturation(const QacZTRIntVarI* x, const QacZTRIntVarI* y, long shift, bool maxSide) {
  const double s = static_cast<double>(shift), big = static_cast<double>(QacIntMax);
  const double xLo = static_cast<double>(maxSide ? x->getMin() : x->getMax());
  const double xHi = static_cast<double>(maxSide ? x->getMax() : x->getMin());
  const double yLo = static_cast<double>(maxSide ? y->getMin() : y->getMax());
  const double yHi = static_cast<double>(maxSide ? y->getMax() : y->getMin());
  return xLo - s < -big || xHi + s > big || yLo - s < -big || yHi + s > big;
}
}  // namespace

// ------------------------------------------------------------ d = |x - y|

QacDistanceI::QacDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y, QacZTRIntVarI* d)
    : QacZTRConstraintI(manager), _x(x), _y(y), _d(d) {}

void QacDistanceI::post() {
  attach<QacDistanceI, &QacDistanceI::xDemon>(_manager, this, _x, "QacZTRDistCallXDemon", false);
  attach<QacDistanceI, &QacDistanceI::yDemon>(_manager, this, _y, "QacZTRDistCallYDemon", false);
  attach<QacDistanceI, &QacDistanceI::dDemon>(_manager, this, _d, "QacZTRDistCallDDemon", false);
}

void QacDistanceI::propagate() {
  fromChild(_x, _y);
  fromChild(_y, _x);
  fromDMax();
  fromDMin();
}

void QacDistanceI::fromChild(QacZTRIntVarI* a, QacZTRIntVarI* b) {
  const long lo = std::max({0L, sat(a->getMin(), -b->getMax()), sat(b->getMin(), -a->getMax())});
  const long hi = std::max(sat(a->getMax(), -b->getMin()), sat(b->getMax(), -a->getMin()));
  _d->setRange(lo, hi);
  const long g = _d->getMin(), h = _d->getMax();
  b->setRange(sat(a->getMin(), -h), sat(a->getMax(), h));
  removeZone(b, sat(a->getMax() + 1, -g), sat(a->getMin() + g, -1));
}

void QacDistanceI::fromDMax() {
  const long D = _d->getMax();
  _y->setRange(sat(_x->getMin(), -D), sat(_x->getMax(), D));
  _x->setRange(sat(_y->getMin(), -D), sat(_y->getMax(), D));
}

void QacDistanceI::fromDMin() {
  const long k = _d->getMin();
  removeZone(_y, sat(_x->getMax() + 1, -k), sat(_x->getMin() + k, -1));
  removeZone(_x, sat(_y->getMax() + 1, -k), sat(_y->getMin() + k, -1));
}

void QacDistanceI::dDemon() {
  if (_d->getMax() != _d->getOldMax()) fromDMax();
  if (_d->getMin() != _d->getOldMin()) fromDMin();
}

// ------------------------------------------------------------ d = x - y

QacAsymmetricDistanceI::QacAsymmetricDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y,
                                               QacZTRIntVarI* d)
    : QacZTRConstraintI(manager), _x(x), _y(y), _d(d) {}

void QacAsymmetricDistanceI::post() {
  attach<QacAsymmetricDistanceI, &QacAsymmetricDistanceI::xDemon>(_manager, this, _x, "QacZTRAsymDistCallXDemon",
                                                                   false);
  attach<QacAsymmetricDistanceI, &QacAsymmetricDistanceI::yDemon>(_manager, this, _y, "QacZTRAsymDistCallYDemon",
                                                                   false);
  attach<QacAsymmetricDistanceI, &QacAsymmetricDistanceI::dDemon>(_manager, this, _d, "QacZTRAsymDistCallDDemon",
                                                                   true);
}

void QacAsymmetricDistanceI::propagate() {
  toD();
  toX();
  toY();
}

void QacAsymmetricDistanceI::toD() {
  _d->setRange(sat(_x->getMin(), -_y->getMax()), sat(_x->getMax(), -_y->getMin()));
}

void QacAsymmetricDistanceI::toX() {
  const long ylo = _y->getMin(), yhi = _y->getMax(), dlo = _d->getMin(), dhi = _d->getMax();
  _x->setRange(sat(ylo, dlo), sat(yhi, dhi));
  if (dlo < 0 && 0 < dhi && !_d->isInDomain(0)) {
    const long a = _d->getNextLower(0), b = _d->getNextHigher(0);
    const long lo = sat(yhi + 1, a), hi = sat(ylo - 1, b);
    if (lo <= hi) _x->removeInterval(lo, hi);
  }
}

void QacAsymmetricDistanceI::toY() {
  const long xlo = _x->getMin(), xhi = _x->getMax(), dlo = _d->getMin(), dhi = _d->getMax();
  _y->setRange(sat(xlo, -dhi), sat(xhi, -dlo));
  if (dlo < 0 && 0 < dhi && !_d->isInDomain(0)) {
    const long a = _d->getNextLower(0), b = _d->getNextHigher(0);
    const long lo = sat(xhi + 1, -b), hi = sat(xlo - 1, -a);
    if (lo <= hi) _y->removeInterval(lo, hi);
  }
}

// ------------------------------------------------------------ separations

void QacZTRSeparationI::metaPostDemon(QacZTRDemonI* demon) {
  if (!_x->isBound()) _x->whenRange(demon);
  if (!_y->isBound()) _y->whenRange(demon);
}

// Over one variable (with k >= 1) the constraint is false; with k < 1 it is
// true and nothing is ever removed.
template <bool Saturate>
void QacZTRMinDistanceI<Saturate>::propagate() {
  if (_x == _y && _K >= 0) fail();
  long lo = shifted<Saturate>(_x->getMax(), -_K), hi = shifted<Saturate>(_x->getMin(), _K);
  if (lo <= hi) _y->removeInterval(lo, hi);
  lo = shifted<Saturate>(_y->getMax(), -_K);
  hi = shifted<Saturate>(_y->getMin(), _K);
  if (lo <= hi) _x->removeInterval(lo, hi);
}

template <bool Saturate>
bool QacZTRMinDistanceI<Saturate>::isViolated() const {
  if (_x == _y) return _K >= 0;
  if (Saturate) {
    const double K = static_cast<double>(_K);
    return static_cast<double>(_x->getMax()) - K <= static_cast<double>(_y->getMin()) &&
           static_cast<double>(_y->getMax()) <= static_cast<double>(_x->getMin()) + K;
  }
  return _x->getMax() - _K <= _y->getMin() && _y->getMax() <= _x->getMin() + _K;
}

template <bool Saturate>
QacZTRConstraintI* QacZTRMinDistanceI<Saturate>::makeOpposite() {
  return QacMaxDistance(_x, _y, _K);
}

// With k < 0 the constraint is false.
template <bool Saturate>
void QacZTRMaxDistanceI<Saturate>::propagate() {
  if (_k < 0) fail();
  _y->setRange(shifted<Saturate>(_x->getMin(), -_k), shifted<Saturate>(_x->getMax(), _k));
  _x->setRange(shifted<Saturate>(_y->getMin(), -_k), shifted<Saturate>(_y->getMax(), _k));
}

template <bool Saturate>
bool QacZTRMaxDistanceI<Saturate>::isViolated() const {
  if (_k < 0) return true;
  if (Saturate) {
    const double k = static_cast<double>(_k);
    return static_cast<double>(_x->getMax()) + k < static_cast<double>(_y->getMin()) ||
           static_cast<double>(_y->getMax()) + k < static_cast<double>(_x->getMin());
  }
  return _x->getMax() + _k < _y->getMin() || _y->getMax() + _k < _x->getMin();
}

template <bool Saturate>
QacZTRConstraintI* QacZTRMaxDistanceI<Saturate>::makeOpposite() {
  return QacMinDistance(_x, _y, _k + 1);
}

template class QacZTRMinDistanceI<true>;
template class QacZTRMinDistanceI<false>;
template class QacZTRMaxDistanceI<true>;
template class QacZTRMaxDistanceI<false>;

// ------------------------------------------------------------ builders

QacZTRIntVarI* QacDistance(QacZTRIntVarI* x, QacZTRIntVarI* y) {
  QacZTRManagerI* m = x->getManager();
  const long lo = std::max({0L, sat(x->getMin(), -y->getMax()), sat(y->getMin(), -x->getMax())});
  const long hi = std::max(sat(x->getMax(), -y->getMin()), sat(y->getMax(), -x->getMin()));
  QacZTRIntVarI* d = new (m) QacDomainIntVarI(m, lo, hi);
  m->add(new (m) QacDistanceI(m, x, y, d));
  return d;
}

QacZTRConstraintI* QacDistanceCt(QacZTRIntVarI* d, QacZTRIntVarI* x, QacZTRIntVarI* y) {
  QacZTRManagerI* m = x->getManager();
  return new (m) QacDistanceI(m, x, y, d);
}

QacZTRIntVarI* QacAsymmetricDistance(QacZTRIntVarI* x, QacZTRIntVarI* y) {
  QacZTRManagerI* m = x->getManager();
  QacZTRIntVarI* d =
      new (m) QacDomainIntVarI(m, sat(x->getMin(), -y->getMax()), sat(x->getMax(), -y->getMin()));
  m->add(new (m) QacAsymmetricDistanceI(m, x, y, d));
  return d;
}

QacZTRConstraintI* QacAsymmetricDistanceCt(QacZTRIntVarI* d, QacZTRIntVarI* x, QacZTRIntVarI* y) {
  QacZTRManagerI* m = x->getManager();
  return new (m) QacAsymmetricDistanceI(m, x, y, d);
}

// Degenerate separations keep their class; their propagation and
// violation test answer as the true or false constraint would.
QacZTRConstraintI* QacMinDistance(QacZTRIntVarI* x, QacZTRIntVarI* y, long k) {
  QacZTRManagerI* m = x->getManager();
  const long K = k < 1 ? -1 : k - 1;
  if (needsSaturation(x, y, K, false)) return new (m) QacZTRMinDistanceI<true>(m, x, y, K);
  return new (m) QacZTRMinDistanceI<false>(m, x, y, K);
}

QacZTRConstraintI* QacMaxDistance(QacZTRIntVarI* x, QacZTRIntVarI* y, long k) {
  QacZTRManagerI* m = x->getManager();
  if (k < 0) k = -1;
  if (needsSaturation(x, y, k, true)) return new (m) QacZTRMaxDistanceI<true>(m, x, y, k);
  return new (m) QacZTRMaxDistanceI<false>(m, x, y, k);
}
