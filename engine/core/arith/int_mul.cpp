#include "engine/core/arith/int_mul.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_square.h"
#include "engine/core/arith/int_sums.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/views/multiple_views.h"

long QacZTRIntMulI::_classId = QacZTRNewClassId();
long QacZTRBoolMulI::_classId = QacZTRNewClassId();
long QacZTRMulI::_classId = QacZTRNewClassId();
long QacOverflowMulI::_classId = QacZTRNewClassId();
long QacPosMulI::_classId = QacZTRNewClassId();
long QacOverflowPosMulI::_classId = QacZTRNewClassId();

namespace {

constexpr double kMax = double(QacIntMax);

void displayProduct(std::ostream& out, const QacZTRIntExpI* x, const QacZTRIntExpI* y) {
  out << "(";
  x->display(out);
  out << " * ";
  y->display(out);
  out << ")";
}

// x.setRange only when it narrows at least one side.
inline void narrow(QacZTRIntExpI* x, long xmin, long xmax, long lo, long hi) {
  if (lo > xmin || hi < xmax) x->setRange(lo, hi);
}

// Ceiling (Lower) or floor of the least (greatest) quotient z / w over z in
// {zmin, zmax} and the nonzero w among {ymin, ymax, -1, 1} within y.
template <bool Lower, bool Saturated>
long factorBound(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax) {
  if (ymin <= 0 && 0 <= ymax && zmin <= 0 && 0 <= zmax) return Lower ? QacIntMin : QacIntMax;
  if (ymin == 0 && ymax == 0) m->fail(nullptr);
  const long divisors[4] = {ymin, ymax, -1, 1};
  const long dividends[2] = {zmin, zmax};
  long best = Lower ? QacIntMax : QacIntMin;
  for (long w : divisors) {
    if (w == 0 || w < ymin || w > ymax) continue;
    for (long z : dividends) {
      long q;
      if (Saturated && (z <= QacIntMin || z >= QacIntMax))
        q = (z > 0) == (w > 0) ? QacIntMax : QacIntMin;
      else
        q = Lower ? QacZTRUpDiv(z, w) : QacZTRDownDiv(z, w);
      best = Lower ? std::min(best, q) : std::max(best, q);
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------
// c * x

void QacZTRIntMulI::display(std::ostream& out) const {
  out << "(" << _constant << " * ";
  _operand->display(out);
  out << ")";
}

template <bool Positive, bool Saturated>
void QacIntMulT<Positive, Saturated>::setRange(long lo, long hi) {
  const long c = _constant;
  long nmin, nmax;
  if (Positive) {
    nmin = Saturated && lo <= QacIntMin ? QacIntMin : QacZTRUpDiv(lo, c);
    nmax = Saturated && hi >= QacIntMax ? QacIntMax : QacZTRDownDiv(hi, c);
  } else {
    const long d = -c;
    nmin = Saturated && hi >= QacIntMax ? QacIntMin : -QacZTRDownDiv(hi, d);
    nmax = Saturated && lo <= QacIntMin ? QacIntMax : -QacZTRUpDiv(lo, d);
  }
  if (nmin > nmax) fail();
  _operand->setRange(nmin, nmax);
}

template class QacIntMulT<true, false>;
template class QacIntMulT<false, false>;
template class QacIntMulT<true, true>;
template class QacIntMulT<false, true>;

QacZTRIntVarI* QacZTRIntMulPosI::createVariable() {
  return QacBuildIntMulPosVarI(getManager(), _operand->getVariable(), _constant, getName());
}

namespace {

// Whether the products of c with x's bounds may leave the engine's range.
bool productMayOverflow(const QacZTRIntExpI* x, long c) {
  double lo = double(x->getMin()) * double(c), hi = double(x->getMax()) * double(c);
  return std::max(lo, hi) > kMax || std::min(lo, hi) < -kMax;
}

}  // namespace

QacZTRIntExpI* QacMulP(QacZTRIntExpI* x, long c) {
  if (productMayOverflow(x, c)) return new (x->getManager()) QacOverflowIntMulPosI(x, c);
  if (!x->isVariable() && x->hasVariable() && productMayOverflow(x->getVariable(), c))
    return new (x->getManager()) QacOverflowIntMulPosI(x, c);
  return new (x->getManager()) QacZTRIntMulPosI(x, c);
}

QacZTRIntExpI* QacMulN(QacZTRIntExpI* x, long c) {
  if (productMayOverflow(x, c)) return new (x->getManager()) QacOverflowIntMulNegI(x, c);
  if (!x->isVariable() && x->hasVariable() && productMayOverflow(x->getVariable(), c))
    return new (x->getManager()) QacOverflowIntMulNegI(x, c);
  return new (x->getManager()) QacZTRIntMulNegI(x, c);
}

QacZTRIntExpI* QacMul(long c, QacZTRIntExpI* x) {
  if (c == 1) return x;
  if (x->isBound()) return QacIntConst(x->getManager(), QacSatMul(c, x->getMin()));
  if (c > 1) return QacMulP(x, c);
  if (c == 0) return QacGetNullIntConst(x->getManager());
  if (c == -1) return QacSub(x);
  return QacSub(QacMulP(x, -c));
}

QacZTRIntExp operator*(long c, QacZTRIntExp x) { return QacMul(c, x.getImpl()); }
QacZTRIntExp operator*(QacZTRIntExp x, long c) { return QacMul(c, x.getImpl()); }

// ---------------------------------------------------------------------------
// x * y over [0, 1]

void QacZTRBoolMulI::display(std::ostream& out) const { displayProduct(out, _first, _second); }

void QacZTRBoolMulI::setRange(long lo, long hi) {
  if (lo > 1 || hi < 0 || lo > hi) fail();
  if (lo == 1) {
    _first->setValue(1);
    _second->setValue(1);
  } else if (hi == 0) {
    long xmin = _first->getMin(), ymin = _second->getMin();
    if (xmin >= 1) _second->setValue(0);
    if (ymin >= 1) _first->setValue(0);
  }
}

// Over two 0-1 variables: a fixed factor folds, otherwise a new 0-1
// variable z with the constraint z = x * y.
QacZTRIntVarI* QacZTRBoolMulI::createVariable() {
  if (!QacIsBinaryVar(_first) || !QacIsBinaryVar(_second)) return QacRealIntExpI::createVariable();
  QacZTRManagerI* m = getManager();
  QacBinaryVarI* x = static_cast<QacBinaryVarI*>(_first);
  QacBinaryVarI* y = static_cast<QacBinaryVarI*>(_second);
  if (x->isBound()) return x->_min == 1 ? static_cast<QacZTRIntVarI*>(y) : QacGetNullIntConst(m)->getVariable();
  if (y->isBound()) return y->_min == 1 ? static_cast<QacZTRIntVarI*>(x) : QacGetNullIntConst(m)->getVariable();
  QacBinaryVarI* z = new (m) QacBinaryVarI(m);
  m->add(new (m) QacBinaryTimesIConstraintI(m, z, x, y));
  return z;
}

void QacBinaryTimesIConstraintI::post() {
  _z->whenValue(this);
  _x->whenValue(this);
  _y->whenValue(this);
}

void QacBinaryTimesIConstraintI::propagate() {
  if (_z->_min == 1) {
    _x->setOne();
    _y->setOne();
  } else if (_z->_max == 1) {
    if (_x->_max == 0 || _y->_max == 0)
      _z->setZero();
    else if (_x->_min == 1 && _y->_min == 1)
      _z->setOne();
  } else {
    if (_x->_min == 1 && _y->_max != 0) _y->setZero();
    if (_y->_min == 1 && _x->_max != 0) _x->setZero();
  }
}

// ---------------------------------------------------------------------------
// x * y

long QacNewMin(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax) {
  return factorBound<true, false>(m, ymin, ymax, zmin, zmax);
}
long QacNewMax(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax) {
  return factorBound<false, false>(m, ymin, ymax, zmin, zmax);
}
long QacOverflowNewMin(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax) {
  return factorBound<true, true>(m, ymin, ymax, zmin, zmax);
}
long QacOverflowNewMax(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax) {
  return factorBound<false, true>(m, ymin, ymax, zmin, zmax);
}

template <bool Nonnegative, bool Saturated>
void QacMulT<Nonnegative, Saturated>::display(std::ostream& out) const {
  displayProduct(out, _first, _second);
}

template <bool Nonnegative, bool Saturated>
bool QacMulT<Nonnegative, Saturated>::isBound() const {
  if (_first->isBound()) return _first->getMin() == 0 || _second->isBound();
  return _second->isBound() && _second->getMin() == 0;
}

template <bool Nonnegative, bool Saturated>
long QacMulT<Nonnegative, Saturated>::getMin() const {
  const long xa = _first->getMin(), ya = _second->getMin();
  if (Nonnegative) return Saturated ? QacSatMul(xa, ya) : xa * ya;
  const long xb = _first->getMax(), yb = _second->getMax();
  if (Saturated) return std::min({QacSatMul(xa, ya), QacSatMul(xa, yb), QacSatMul(xb, ya), QacSatMul(xb, yb)});
  return std::min({xa * ya, xa * yb, xb * ya, xb * yb});
}

template <bool Nonnegative, bool Saturated>
long QacMulT<Nonnegative, Saturated>::getMax() const {
  const long xb = _first->getMax(), yb = _second->getMax();
  if (Nonnegative) return Saturated ? QacSatMul(xb, yb) : xb * yb;
  const long xa = _first->getMin(), ya = _second->getMin();
  if (Saturated) return std::max({QacSatMul(xa, ya), QacSatMul(xa, yb), QacSatMul(xb, ya), QacSatMul(xb, yb)});
  return std::max({xa * ya, xa * yb, xb * ya, xb * yb});
}

template <bool Nonnegative, bool Saturated>
void QacMulT<Nonnegative, Saturated>::setRange(long lo, long hi) {
  // An empty range fails in every kind, also the saturated ones.
  if (lo > hi) fail();
  const long xa = _first->getMin(), xb = _first->getMax(), ya = _second->getMin(), yb = _second->getMax();
  if (lo == 0 && hi == 0) {
    if (Nonnegative) {
      if (ya > 0) _first->setValue(0);
      if (xa > 0) _second->setValue(0);
    } else {
      if (ya > 0 || yb < 0) _first->setValue(0);
      if (xa > 0 || xb < 0) _second->setValue(0);
    }
    return;
  }
  QacZTRManagerI* m = getManager();
  if (Nonnegative) {
    long nmin = yb <= 0 ? 0 : QacZTRUpDiv(lo, yb);
    long nmax = ya <= 0 || hi >= QacIntMax ? QacIntMax : QacZTRDownDiv(hi, ya);
    narrow(_first, xa, xb, nmin, nmax);
    nmin = xb <= 0 ? 0 : QacZTRUpDiv(lo, xb);
    nmax = xa <= 0 || hi >= QacIntMax ? QacIntMax : QacZTRDownDiv(hi, xa);
    narrow(_second, ya, yb, nmin, nmax);
    return;
  }
  narrow(_first, xa, xb, factorBound<true, Saturated>(m, ya, yb, lo, hi), factorBound<false, Saturated>(m, ya, yb, lo, hi));
  narrow(_second, ya, yb, factorBound<true, Saturated>(m, xa, xb, lo, hi), factorBound<false, Saturated>(m, xa, xb, lo, hi));
}

template class QacMulT<false, false>;
template class QacMulT<false, true>;
template class QacMulT<true, false>;
template class QacMulT<true, true>;

QacZTRIntExpI* QacMul(QacZTRIntExpI* x, QacZTRIntExpI* y) {
  QacZTRManagerI* m = x->getManager();
  QacZTRIntExpI* zero = QacGetNullIntConst(m);
  if (x == zero || y == zero) return zero;
  const long xa = x->getMin(), ya = y->getMin(), xb = x->getMax(), yb = y->getMax();
  if (xa >= 0 && ya >= 0) {
    if (xb <= 1 && yb <= 1) return new (m) QacZTRBoolMulI(x, y);
    if (double(xb) * double(yb) >= kMax) return new (m) QacOverflowPosMulI(x, y);
    return new (m) QacPosMulI(x, y);
  }
  const double p[4] = {double(xa) * double(ya), double(xa) * double(yb), double(xb) * double(ya), double(xb) * double(yb)};
  for (double v : p)
    if (v < -kMax || v > kMax) return new (m) QacOverflowMulI(x, y);
  return new (m) QacZTRMulI(x, y);
}

QacZTRIntExp operator*(QacZTRIntExp hx, QacZTRIntExp hy) {
  QacZTRIntExpI *x = hx.getImpl(), *y = hy.getImpl();
  if (x == y) return QacSquare(hx);
  if (x->isBound()) return x->getMin() * hy;
  if (y->isBound()) return y->getMin() * hx;
  return QacMul(x, y);
}
