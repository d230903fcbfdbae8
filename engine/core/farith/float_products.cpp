// x * y, x / y and c / x: bounds by the signs of the operands' bounds,
// divisors that touch or contain 0, and the undefined quotient by [0, 0].
#include <algorithm>
#include <ostream>

#include "engine/core/base/rtti.h"
#include "engine/core/farith/float_nodes.h"

namespace {
const long MulId = QacZTRNewClassId();
const long DivId = QacZTRNewClassId();
const long CstDivId = QacZTRNewClassId();

bool isZero(double a, double b) { return a == 0 && b == 0; }

// Imposes a range computed under a directed mode once the caller's mode is
// back.
void impose(QacZTRFloatExpI* v, QacZTRRoundMode saved, double lo, double hi) {
  QacZTRSetRoundMode(saved);
  v->setRange(lo, hi);
}
}  // namespace

long QacZTRFloatMulI::GetClassId() { return MulId; }
long QacZTRFloatDivI::GetClassId() { return DivId; }
long QacZTRCstFloatDivI::GetClassId() { return CstDivId; }

// ---------------------------------------------------------------- x * y

void QacZTRFloatMulI::computeRangeWhenVar1IsPositive(double a, double b, double c, double d) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  if (c >= 0) {
    _min = QacZTRMulDown(a, c);
    _max = QacZTRMulUp(b, d);
  } else if (d <= 0) {
    _min = QacZTRMulDown(b, c);
    _max = QacZTRMulUp(a, d);
  } else {
    _min = QacZTRMulDown(b, c);
    _max = QacZTRMulUp(b, d);
  }
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatMulI::computeRange() {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  if (isZero(a, b) || isZero(c, d)) {
    _min = _max = 0;
    return;
  }
  if (a >= 0) return computeRangeWhenVar1IsPositive(a, b, c, d);
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  if (b > 0) {  // a < 0 < b
    if (c >= 0) {
      _min = QacZTRMulDown(a, d);
      _max = QacZTRMulUp(b, d);
    } else if (d <= 0) {
      _min = QacZTRMulDown(b, c);
      _max = QacZTRMulUp(a, c);
    } else {
      _min = std::min(QacZTRMulDown(b, c), QacZTRMulDown(a, d));
      _max = std::max(QacZTRMulUp(a, c), QacZTRMulUp(b, d));
    }
  } else {  // b <= 0
    if (d <= 0) {
      _min = QacZTRMulDown(-b, -d);
      _max = QacZTRMulUp(-a, -c);
    } else if (c >= 0) {
      _min = QacZTRMulDown(a, d);
      _max = QacZTRMulUp(b, c);
    } else {
      _min = QacZTRMulDown(a, d);
      _max = QacZTRMulUp(-a, -c);
    }
  }
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatMulI::setRangeOneVariableMinPos(QacZTRFloatExpI* v, double omin, double omax, double zmin,
                                                double zmax) {
  if (!(zmin > 0)) return v->setRange(-QacFloatInf, QacFloatInf);
  if (isZero(omin, omax)) fail();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double lo = -QacFloatInf, hi = QacFloatInf;
  if (omin >= 0) {
    lo = QacZTRDivDown(zmin, omax);
    if (omin != 0) hi = QacZTRDivUp(zmax, omin);
  } else if (omax <= 0) {
    if (omax != 0) lo = QacZTRDivDown(zmax, omax);
    hi = QacZTRDivUp(zmin, omin);
  }
  impose(v, saved, lo, hi);
}

void QacZTRFloatMulI::setRangeOneVariableMinNegMaxPos(QacZTRFloatExpI* v, double omin, double omax, double zmin,
                                                      double zmax) {
  if (omin <= 0 && omax >= 0) return v->setRange(-QacFloatInf, QacFloatInf);
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double lo, hi;
  if (omin > 0) {
    lo = zmin == 0 ? 0 : QacZTRDivDown(zmin, omin);
    hi = zmax == 0 ? 0 : QacZTRDivUp(zmax, omin);
  } else {
    lo = zmax == 0 ? 0 : QacZTRDivDown(zmax, omax);
    hi = zmin == 0 ? 0 : QacZTRDivUp(zmin, omax);
  }
  impose(v, saved, lo, hi);
}

void QacZTRFloatMulI::setRangeOneVariable(QacZTRFloatExpI* v, double omin, double omax, double zmin, double zmax) {
  if (zmin > 0) return setRangeOneVariableMinPos(v, omin, omax, zmin, zmax);
  if (zmax < 0) return setRangeOneVariableMinPos(v, -omax, -omin, -zmax, -zmin);
  setRangeOneVariableMinNegMaxPos(v, omin, omax, zmin, zmax);
}

void QacZTRFloatMulI::setRangeInternal(double lo, double hi) {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  if (isZero(a, b) || isZero(c, d)) {
    if (lo > 0 || hi < 0) fail();
    _x->setRange(-QacFloatInf, QacFloatInf);
    _y->setRange(-QacFloatInf, QacFloatInf);
  } else if (lo > 0) {
    setRangeOneVariableMinPos(_x, c, d, lo, hi);
    setRangeOneVariableMinPos(_y, a, b, lo, hi);
  } else if (hi < 0) {
    setRangeOneVariableMinPos(_x, -d, -c, -hi, -lo);
    setRangeOneVariableMinPos(_y, -b, -a, -hi, -lo);
  } else {
    setRangeOneVariableMinNegMaxPos(_x, c, d, lo, hi);
    setRangeOneVariableMinNegMaxPos(_y, a, b, lo, hi);
  }
}

void QacZTRFloatMulI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(";
  _x->display(out);
  out << " * ";
  _y->display(out);
  out << ")";
}

QacZTRFloatExpI* QacZTRFloatMulI::getDerivativeI(QacZTRFloatExpI* v) {
  QacZTRFloatExpI* dx = _x->getDerivative(v);
  QacZTRFloatExpI* dy = _y->getDerivative(v);
  if (dx && dy) return QacAdd(new (_manager) QacZTRFloatMulI(dx, _y), new (_manager) QacZTRFloatMulI(dy, _x));
  if (dx) return new (_manager) QacZTRFloatMulI(dx, _y);
  if (dy) return new (_manager) QacZTRFloatMulI(dy, _x);
  return nullptr;
}

// ---------------------------------------------------------------- x / y

void QacZTRFloatDivI::computeRangeWhenVar2IsPositive(double a, double b, double c, double d) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _min = QacZTRDivDown(a, a <= 0 ? c : d);
  _max = QacZTRDivUp(b, b >= 0 ? c : d);
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatDivI::computeRangeWhenVar2ContainsZero(double a, double b, double c, double d) {
  if (c == 0 && d == 0) return setNaN();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _min = -QacFloatInf;
  _max = QacFloatInf;
  if (c == 0 && a > 0) {
    _min = QacZTRDivDown(a, d);
  } else if (c == 0 && b < 0) {
    _max = QacZTRDivUp(b, d);
  } else if (d == 0 && a > 0) {
    _max = QacZTRDivUp(a, c);
  } else if (d == 0 && b < 0) {
    _min = QacZTRDivDown(b, c);
  }
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatDivI::computeRange() {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  if (c > 0) return computeRangeWhenVar2IsPositive(a, b, c, d);
  if (d < 0) {
    // x / y = (-x) / (-y) with a positive divisor.
    const QacZTRRoundMode saved = QacZTRGetRoundMode();
    _min = QacZTRDivDown(-b, b >= 0 ? -d : -c);
    _max = QacZTRDivUp(-a, a <= 0 ? -d : -c);
    QacZTRSetRoundMode(saved);
    return;
  }
  computeRangeWhenVar2ContainsZero(a, b, c, d);
}

void QacZTRFloatDivI::setRangeInternalVar1MinPos(double ymin, double ymax, double lo, double hi) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double l, u;
  if (ymin >= 0) {
    l = QacZTRMulDown(lo, ymin);
    u = QacZTRMulUp(hi, ymax);
  } else if (ymax <= 0) {
    l = QacZTRMulDown(hi, ymin);
    u = QacZTRMulUp(lo, ymax);
  } else {
    l = QacZTRMulDown(hi, ymin);
    u = QacZTRMulUp(hi, ymax);
  }
  impose(_x, saved, l, u);
}

void QacZTRFloatDivI::setRangeInternalVar1(double ymin, double ymax, double lo, double hi) {
  if (lo >= 0) return setRangeInternalVar1MinPos(ymin, ymax, lo, hi);
  if (hi <= 0) return setRangeInternalVar1MinPos(-ymax, -ymin, -hi, -lo);
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double l, u;
  if (ymin >= 0) {
    l = QacZTRMulDown(lo, ymax);
    u = QacZTRMulUp(hi, ymax);
  } else if (ymax <= 0) {
    l = QacZTRMulDown(hi, ymin);
    u = QacZTRMulUp(lo, ymin);
  } else {
    l = std::min(QacZTRMulDown(lo, ymax), QacZTRMulDown(hi, ymin));
    u = std::max(QacZTRMulUp(lo, ymin), QacZTRMulUp(hi, ymax));
  }
  impose(_x, saved, l, u);
}

void QacZTRFloatDivI::setRangeInternalVar2MinPos(double xmin, double xmax, double lo, double hi) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double l = QacZTRDivDown(xmin, xmin <= 0 ? lo : hi);
  const double u = QacZTRDivUp(xmax, xmax >= 0 ? lo : hi);
  impose(_y, saved, l, u);
}

void QacZTRFloatDivI::setRangeInternalVar2(double xmin, double xmax, double lo, double hi) {
  if (lo > 0) return setRangeInternalVar2MinPos(xmin, xmax, lo, hi);
  if (hi < 0) return setRangeInternalVar2MinPos(-xmax, -xmin, -hi, -lo);
  setRangeInternalVar2MinNegMaxPos(xmin, xmax, lo, hi);
}

void QacZTRFloatDivI::setRangeInternalVar2MinNegMaxPos(double xmin, double xmax, double lo, double hi) {
  const bool pos = xmin > 0, neg = xmax < 0;
  if (!pos && !neg) return _y->setRange(-QacFloatInf, QacFloatInf);
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  if (lo == 0 && hi == 0) {
    QacZTRSetRoundMode(saved);
    fail();
  }
  if (lo == 0) {
    if (pos) return impose(_y, saved, QacZTRDivDown(xmin, hi), QacFloatInf);
    return impose(_y, saved, -QacFloatInf, QacZTRDivUp(xmax, hi));
  }
  if (hi == 0) {
    if (pos) return impose(_y, saved, -QacFloatInf, QacZTRDivUp(xmin, lo));
    return impose(_y, saved, QacZTRDivDown(xmax, lo), QacFloatInf);
  }
  // y in (-inf, n] u [p, +inf), n < 0 < p.
  double n, p;
  if (pos) {
    n = QacZTRDivUp(xmin, lo);
    p = QacZTRDivDown(xmin, hi);
  } else {
    n = QacZTRDivUp(xmax, hi);
    p = QacZTRDivDown(xmax, lo);
  }
  QacZTRSetRoundMode(saved);
  const double ymin = _y->getMin(), ymax = _y->getMax();
  const double u = p > ymax ? n : QacFloatInf;
  const double l = n < ymin ? p : -QacFloatInf;
  _y->setRange(l, u);
}

void QacZTRFloatDivI::setRangeInternal(double lo, double hi) {
  const double c = _y->getMin(), d = _y->getMax();
  if (isZero(c, d)) {
    setNaN();
    fail();
  }
  const double a = _x->getMin(), b = _x->getMax();
  if (lo > 0) {
    setRangeInternalVar2MinPos(a, b, lo, hi);
    setRangeInternalVar1MinPos(c, d, lo, hi);
  } else if (hi < 0) {
    setRangeInternalVar2MinPos(-b, -a, -hi, -lo);
    setRangeInternalVar1MinPos(-d, -c, -hi, -lo);
  } else {
    setRangeInternalVar2MinNegMaxPos(a, b, lo, hi);
    if (lo == 0) {
      setRangeInternalVar1MinPos(c, d, lo, hi);
    } else if (hi == 0) {
      setRangeInternalVar1MinPos(-d, -c, -hi, -lo);
    } else {
      const QacZTRRoundMode saved = QacZTRGetRoundMode();
      double l, u;
      if (c >= 0) {
        l = QacZTRMulDown(lo, d);
        u = QacZTRMulUp(hi, d);
      } else if (d <= 0) {
        l = QacZTRMulDown(hi, c);
        u = QacZTRMulUp(lo, c);
      } else {
        l = std::min(QacZTRMulDown(lo, d), QacZTRMulDown(hi, c));
        u = std::max(QacZTRMulUp(lo, c), QacZTRMulUp(hi, d));
      }
      impose(_x, saved, l, u);
    }
  }
}

void QacZTRFloatDivI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(";
  _x->display(out);
  out << " / ";
  _y->display(out);
  out << ")";
}

// ---------------------------------------------------------------- c / x

void QacZTRCstFloatDivI::computeRange() {
  const double a = _operand->getMin(), b = _operand->getMax(), c = _constant;
  if (isZero(a, b)) return setNaN();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _min = -QacFloatInf;
  _max = QacFloatInf;
  if (a > 0 || b < 0) {
    if (c > 0) {
      _min = QacZTRDivDown(c, b);
      _max = QacZTRDivUp(c, a);
    } else if (c < 0) {
      _min = QacZTRDivDown(c, a);
      _max = QacZTRDivUp(c, b);
    } else {
      _min = _max = 0;
    }
  } else if (a < 0 && b == 0) {
    if (c > 0) _max = QacZTRDivUp(c, a);
    else if (c < 0) _min = QacZTRDivDown(c, a);
  } else if (a == 0 && b > 0) {
    if (c > 0) _min = QacZTRDivDown(c, b);
    else if (c < 0) _max = QacZTRDivUp(c, b);
  }
  QacZTRSetRoundMode(saved);
}

void QacZTRCstFloatDivI::setRangeInternal(double lo, double hi) {
  const double c = _constant;
  QacZTRFloatExpI* x = _operand;
  if (lo == 0 && hi == 0) fail();
  // The ranges are imposed under the directed mode; the guard gives the
  // caller's mode back even when one of them fails.
  QacZTRRoundGuard guard;
  if (lo > 0 || hi < 0) {
    if (c > 0) x->setRange(QacZTRDivDown(c, hi), QacZTRDivUp(c, lo));
    else if (c < 0) x->setRange(QacZTRDivDown(c, lo), QacZTRDivUp(c, hi));
    else x->setRange(0, 0);
  } else if (lo < 0 && hi > 0) {
    if (c != 0) {
      // x in (-inf, n] u [p, +inf).
      const double n = c > 0 ? QacZTRDivUp(c, lo) : QacZTRDivUp(c, hi);
      const double p = c > 0 ? QacZTRDivDown(c, hi) : QacZTRDivDown(c, lo);
      if (p > x->getMax()) x->setRange(-QacFloatInf, n);
      if (n < x->getMin()) x->setRange(p, QacFloatInf);
    }
  } else if (lo < 0) {  // hi == 0
    if (c > 0) x->setRange(-QacFloatInf, QacZTRDivUp(c, lo));
    else if (c < 0) x->setRange(QacZTRDivDown(c, lo), QacFloatInf);
  } else {  // lo == 0 < hi
    if (c > 0) x->setRange(QacZTRDivDown(c, hi), QacFloatInf);
    else if (c < 0) x->setRange(-QacFloatInf, QacZTRDivUp(c, hi));
  }
}

void QacZTRCstFloatDivI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(" << _constant << " / ";
  _operand->display(out);
  out << ")";
}

// ---------------------------------------------------------------- builders

QacZTRFloatExpI* QacMul(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatMulI(x, y); }
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatDivI(x, y); }

QacZTRFloatExpI* QacDiv(double c, QacZTRFloatExpI* x) {
  QacZTRManagerI* m = x->_manager;
  if (QacFloatIsInfinite(c)) return new (m) QacZTRFloatDivI(new (m) QacZTRFloatConstI(m, c, nullptr), x);
  return new (m) QacZTRCstFloatDivI(x, c);
}

QacZTRFloatExpI* QacDiv(long c, QacZTRFloatExpI* x) { return QacDiv(static_cast<double>(c), x); }
