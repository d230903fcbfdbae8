#include "engine/core/arith/int_div.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_sums.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"

long QacZTRIntDivI::_classId = QacZTRNewClassId();
long QacModuloVarIntI::_classId = QacZTRNewClassId();
long QacZTRDivIntI::_classId = QacZTRNewClassId();
long QacZTRDivI::_classId = QacZTRNewClassId();

namespace {

using Wide = __int128;

// Narrowing bounds are worked out exactly in 128 bits, then clamped to the
// engine's range: a product beyond it is a bound without limit, never a
// wrapped value.
inline long clampWide(Wide v) {
  return v < Wide(QacIntMin) ? QacIntMin : v > Wide(QacIntMax) ? QacIntMax : static_cast<long>(v);
}

// The largest negative value of e and the smallest positive one; 0 when e
// has none. Through its variable when it has one, else from its bounds.
long largestNegative(QacZTRIntExpI* e) {
  if (e->getMin() >= 0) return 0;
  if (e->hasVariable()) return e->getVariable()->getNextLower(0);
  return e->getMax() < 0 ? e->getMax() : -1;
}
long smallestPositive(QacZTRIntExpI* e) {
  if (e->getMax() <= 0) return 0;
  if (e->hasVariable()) return e->getVariable()->getNextHigher(0);
  return e->getMin() > 0 ? e->getMin() : 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// x / c

void QacZTRIntDivI::display(std::ostream& out) const {
  out << "(";
  _operand->display(out);
  out << "/" << _constant << ")";
}

template <bool Positive, bool Saturated>
long QacIntDivT<Positive, Saturated>::getMin() const {
  const long c = _constant;
  if (c == 0) return _operand->getMin() < 0 ? QacIntMin : QacIntMax;
  return Positive ? _operand->getMin() / c : _operand->getMax() / c;
}

template <bool Positive, bool Saturated>
long QacIntDivT<Positive, Saturated>::getMax() const {
  const long c = _constant;
  if (c == 0) return _operand->getMax() < 0 ? QacIntMin : QacIntMax;
  return Positive ? _operand->getMax() / c : _operand->getMin() / c;
}

// The values of x whose truncated quotient by c lies in [lo, hi]; with c = 0
// the range is empty whatever lo and hi are.
template <bool Positive, bool Saturated>
void QacIntDivT<Positive, Saturated>::setRange(long lo, long hi) {
  if (lo > hi) fail();
  const Wide c = _constant;
  Wide nmin, nmax;
  if (Positive) {
    nmin = lo > 0 ? lo * c : lo * c - (c - 1);
    nmax = hi >= 0 ? hi * c + (c - 1) : hi * c;
  } else {
    nmin = hi >= 0 ? hi * c + (c + 1) : hi * c;
    nmax = lo <= 0 ? lo * c - (c + 1) : lo * c;
  }
  if (nmin > nmax) fail();
  _operand->setRange(clampWide(nmin), clampWide(nmax));
}

template class QacIntDivT<true, false>;
template class QacIntDivT<false, false>;
template class QacIntDivT<true, true>;
template class QacIntDivT<false, true>;

void QacConditionalRemoveZero(QacZTRIntExpI* e) {
  if (e->getMin() == 0)
    e->setMin(1);
  else if (e->getMax() == 0)
    e->setMax(-1);
}

QacZTRIntExpI* QacDivP(QacZTRIntExpI* x, long c) { return new (x->getManager()) QacOverflowIntDivPI(x, c); }
QacZTRIntExpI* QacDivN(QacZTRIntExpI* x, long c) { return new (x->getManager()) QacOverflowIntDivNI(x, c); }

QacZTRIntExpI* QacDiv(QacZTRIntExpI* x, long c) {
  if (c == 1) return x;
  if (c >= 0) return QacDivP(x, c);
  if (c == -1) return QacSub(x);
  return QacDivN(x, c);
}

QacZTRIntExp operator/(QacZTRIntExp handle, long c) {
  QacZTRIntExpI* x = handle.getImpl();
  if (x->isBound()) {
    if (c != 0) return QacIntConst(x->getManager(), x->getMin() / c);
    return QacDivP(x, 0);
  }
  return QacDiv(x, c);
}

// ---------------------------------------------------------------------------
// x mod c

void QacModuloVarIntI::display(std::ostream& out) const {
  out << "(";
  _operand->display(out);
  out << " % " << _constant << ")";
}

long QacModuloVarIntI::getMin() const {
  const long c = _constant;
  if (c == 0) return QacIntMax;
  const long xa = _operand->getMin(), xb = _operand->getMax();
  const bool fullPeriod = Wide(xb) - xa + 1 >= c;
  const bool samePeriod = xa / c == xb / c;
  if (xa > 0) return fullPeriod ? 0 : samePeriod ? xa % c : 0;
  if (xa >= 1 - c) return xa;
  return fullPeriod ? 1 - c : samePeriod ? xa % c : 1 - c;
}

long QacModuloVarIntI::getMax() const {
  const long c = _constant;
  if (c == 0) return QacIntMin;
  const long xa = _operand->getMin(), xb = _operand->getMax();
  const bool fullPeriod = Wide(xb) - xa + 1 >= c;
  const bool samePeriod = xa / c == xb / c;
  if (xb < 0) return fullPeriod ? 0 : samePeriod ? xb % c : 0;
  if (xb < c) return xb;
  return fullPeriod ? c - 1 : samePeriod ? xb % c : c - 1;
}

void QacModuloVarIntI::setRange(long lo, long hi) {
  const long c = _constant;
  if (lo > hi || lo >= c || hi <= -c) fail();
  const long m = std::max(lo, 1 - c), M = std::min(hi, c - 1);
  if (m == 1 - c && M == c - 1) return;
  const long a = _operand->getMin(), b = _operand->getMax();
  Wide na = a, nb = b;
  if (m > 0 && a <= 0) {
    na = m;
  } else {
    const long r = a % c;
    if (r < m)
      na = Wide(a) + (m - r);
    else if (r > M)
      na = Wide(a) + c + (m - r);
  }
  if (M < 0 && b >= 0) {
    nb = M;
  } else {
    const long r = b % c;
    if (r > M)
      nb = Wide(b) - (r - M);
    else if (r < m)
      nb = Wide(b) - c + (M - r);
  }
  _operand->setRange(clampWide(na), clampWide(nb));
}

QacZTRIntExpI* QacModInternal(QacZTRIntExpI* x, long c) {
  if (c < 0) c = -c;
  if (c == 1) return new (x->getManager()) QacZTRIntConstI(x->getManager(), 0);
  return new (x->getManager()) QacModuloVarIntI(x, c);
}

// ---------------------------------------------------------------------------
// c / x

void QacZTRDivIntI::display(std::ostream& out) const {
  out << "(" << _constant << " / ";
  _operand->display(out);
  out << ")";
}

// The divisor's nearest values to 0 replace a bound at or across 0; false
// when the divisor is 0 only.
bool QacZTRDivIntI::steppedBounds(long& a, long& b) const {
  QacZTRIntVarI* x = divisor();
  a = x->getMin(), b = x->getMax();
  if (a == 0 && b == 0) return false;
  if (a < 0 && 0 < b) {
    long n = x->getNextLower(0), p = x->getNextHigher(0);
    a = n, b = p;
  } else if (a < 0 && b == 0) {
    b = x->getNextLower(0);
  } else if (a == 0 && 0 < b) {
    a = x->getNextHigher(0);
  }
  return true;
}

long QacZTRDivIntI::getMin() const {
  long a, b;
  if (!steppedBounds(a, b)) return QacIntMax;
  return std::min(_constant / a, _constant / b);
}

long QacZTRDivIntI::getMax() const {
  long a, b;
  if (!steppedBounds(a, b)) return QacIntMin;
  return std::max(_constant / a, _constant / b);
}

void QacZTRDivIntI::setRange(long lo, long hi) {
  if (lo > hi) fail();
  QacZTRIntVarI* x = divisor();
  x->removeValue(0);
  const long c = _constant;
  if (c == 0) {
    if (lo > 0 || hi < 0) fail();
    return;
  }
  const Wide C = c < 0 ? -Wide(c) : Wide(c);
  const Wide L = c < 0 ? -Wide(hi) : Wide(lo), H = c < 0 ? -Wide(lo) : Wide(hi);
  if (L > 0)
    x->setRange(clampWide(C / (H + 1) + 1), clampWide(C / L));
  else if (H < 0)
    x->setRange(clampWide(-(C / -H)), clampWide(-(C / (1 - L)) - 1));
  else
    x->removeInterval(clampWide(-(C / (1 - L))), clampWide(C / (H + 1)));
}

// ---------------------------------------------------------------------------
// x / y

void QacZTRDivI::display(std::ostream& out) const {
  out << "(";
  _first->display(out);
  out << " / ";
  _second->display(out);
  out << ")";
}

long QacZTRDivI::getMin() const {
  QacZTRIntVarI* y = divisor();
  const long ya = y->getMin(), yb = y->getMax();
  if (ya == 0 && yb == 0) return QacIntMax;
  const long xa = _first->getMin(), xb = _first->getMax();
  if (ya >= 0) return xa > 0 ? xa / yb : xa / y->getNextHigher(0);
  if (yb > 0) return std::min(xa / y->getNextHigher(0), xb / y->getNextLower(0));
  return xb < 0 ? xb / ya : xb / y->getNextLower(0);
}

long QacZTRDivI::getMax() const {
  QacZTRIntVarI* y = divisor();
  const long ya = y->getMin(), yb = y->getMax();
  if (ya == 0 && yb == 0) return QacIntMin;
  const long xa = _first->getMin(), xb = _first->getMax();
  if (ya >= 0) return xb < 0 ? xb / yb : xb / y->getNextHigher(0);
  if (yb > 0) return std::max(xb / y->getNextHigher(0), xa / y->getNextLower(0));
  return xa > 0 ? xa / ya : xa / y->getNextLower(0);
}

void QacZTRDivI::setRange(long lo, long hi) {
  if (lo > hi) fail();
  QacZTRIntVarI* y = divisor();
  const long ya = y->getMin(), yb = y->getMax();
  y->removeValue(0);
  if (ya < 0 && 0 < yb)
    setRangeInternalWhenSignVar2IsNOTKnown(lo, hi);
  else
    setRangeInternalWhenSignVar2IsKnown(lo, hi);
}

void QacZTRDivI::setRangeInternalWhenSignVar2IsKnown(long lo, long hi) {
  const long xa = _first->getMin(), xb = _first->getMax();
  QacZTRIntVarI* y = divisor();
  const long ya = y->getMin(), yb = y->getMax();
  if (xa > 0 || xb < 0) {
    ReduceDomainOfVar2(xa, xb, ya, yb, lo, hi);
  } else if (lo <= 0 && 0 <= hi) {
  } else if ((lo > 0) == (ya > 0)) {
    // The quotient's sign and y's give a positive x.
    if (xb == 0) fail();
    ReduceDomainOfVar2(1, xb, ya, yb, lo, hi);
  } else {
    if (xa == 0) fail();
    ReduceDomainOfVar2(xa, -1, ya, yb, lo, hi);
  }
  ReduceDomainOfVar1(ya, yb, lo, hi);
}

void QacZTRDivI::ReduceDomainOfVar2(long xmin, long xmax, long ymin, long ymax, long lo, long hi) {
  if (lo <= 0 && 0 <= hi) return;
  const bool xPositive = xmin > 0, qPositive = lo > 0;
  const Wide xLow = xPositive ? xmin : -Wide(xmax), xHigh = xPositive ? xmax : -Wide(xmin);
  const Wide qLow = qPositive ? lo : -Wide(hi), qHigh = qPositive ? hi : -Wide(lo);
  // |x| / |y| truncated lies in [qLow, qHigh]: |y| > |x| / (qHigh + 1) and
  // |y| <= |x| / qLow.
  const Wide k = (xLow + 1 + qHigh) / (qHigh + 1), u = xHigh / qLow;
  if (xPositive == qPositive)
    divisor()->setRange(std::max(ymin, clampWide(k)), std::min(ymax, clampWide(u)));
  else
    divisor()->setRange(std::max(ymin, clampWide(-u)), std::min(ymax, clampWide(-k)));
}

void QacZTRDivI::ReduceDomainOfVar1(long ymin, long ymax, long lo, long hi) {
  // A negative divisor: x / y = -(x / -y), so work with -y and [-hi, -lo].
  const bool mirror = ymax < 0;
  const Wide p1 = mirror ? -Wide(ymax) : Wide(ymin), p2 = mirror ? -Wide(ymin) : Wide(ymax);
  const Wide L = mirror ? -Wide(hi) : Wide(lo), H = mirror ? -Wide(lo) : Wide(hi);
  QacZTRIntExpI* x = _first;
  const Wide xmin = x->getMin(), xmax = x->getMax();
  Wide nmax, nmin;
  if (H >= 0) {
    nmax = xmax >= 0 && xmax / p2 > H ? H * p2 + p2 - 1 : Wide(QacIntMax);
  } else {
    const Wide m = largestNegative(x);
    nmax = m == 0 || m / p1 > H ? H * p1 : Wide(-1);
  }
  if (L <= 0) {
    nmin = xmin <= 0 && xmin / p2 < L ? L * p2 - (p2 - 1) : Wide(QacIntMin);
  } else {
    const Wide s = smallestPositive(x);
    nmin = s == 0 || s / p2 < L ? L * p1 : Wide(1);
  }
  x->setRange(clampWide(nmin), clampWide(nmax));
}

void QacZTRDivI::setRangeInternalWhenSignVar2IsNOTKnown(long lo, long hi) {
  const long xa = _first->getMin(), xb = _first->getMax();
  QacZTRIntVarI* y = divisor();
  long ya = y->getMin(), yb = y->getMax();
  if (xa > 0 || xb < 0) {
    ReduceDomainOfVar2(xa, xb, ya, yb, lo, hi);
  } else if (lo > 0) {
    long na = std::max(ya, -(-xa / lo)), nb = std::min(yb, xb / lo);
    y->setRange(na, nb);
    ya = na, yb = nb;
  } else if (hi < 0) {
    long na = std::max(ya, -(xb / -hi)), nb = std::min(yb, -xa / -hi);
    y->setRange(na, nb);
    ya = na, yb = nb;
  }
  const Wide l = lo, h = hi, a = ya, b = yb;
  const Wide upperPos = hi < 0 ? h : yb == 0 ? Wide(-1) : xb / yb > hi ? h * b + b - 1 : Wide(QacIntMax);
  const Wide lowerNeg = hi < 0 ? -h : ya == 0 ? Wide(1) : xa / ya > hi ? h * a + a + 1 : Wide(QacIntMin);
  const Wide lowerPos = lo > 0 ? l : yb == 0 ? Wide(1) : xa / yb < lo ? l * b - b + 1 : Wide(QacIntMin);
  const Wide upperNeg = lo > 0 ? -l : ya == 0 ? Wide(-1) : xb / ya < lo ? l * a - a - 1 : Wide(QacIntMax);
  _first->setRange(clampWide(std::min(lowerPos, lowerNeg)), clampWide(std::max(upperPos, upperNeg)));
}

QacZTRIntExpI* QacDiv(long c, QacZTRIntExpI* x) { return new (x->getManager()) QacZTRDivIntI(c, x->getVariable()); }

QacZTRIntExpI* QacDiv(QacZTRIntExpI* x, QacZTRIntExpI* y) { return new (x->getManager()) QacZTRDivI(x, y->getVariable()); }

namespace {

// Whether e cannot be 0.
bool excludesZero(QacZTRIntExpI* e) {
  if (e->isVariable() && !static_cast<QacZTRIntVarI*>(e)->isInDomain(0)) return true;
  return e->getMin() > 0 || e->getMax() < 0;
}

}  // namespace

QacZTRIntExp operator/(long c, QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  if (c == 0 && excludesZero(x)) return QacGetNullIntConst(x->getManager());
  if (x->isBound() && x->getMin() != 0) return QacIntConst(x->getManager(), c / x->getMin());
  return QacDiv(c, x);
}

QacZTRIntExp operator/(QacZTRIntExp hx, QacZTRIntExp hy) {
  QacZTRIntExpI *x = hx.getImpl(), *y = hy.getImpl();
  if (y->isBound()) return hx / y->getMin();
  if (x->isBound()) return x->getMin() / hy;
  if (x != y) return QacDiv(x, y);
  if (excludesZero(x)) return QacGetOneIntConst(x->getManager());
  return QacDiv(x, x);
}
