// Powers of a float expression with a constant exponent, e^x and ln x, all
// through the outward-rounded interval functions.
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <ostream>

#include "engine/core/base/rtti.h"
#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_ops.h"
#include "engine/core/interval/exp_log.h"
#include "engine/core/interval/interval.h"

namespace {
const long PowerId = QacZTRNewClassId();
const long IntPowerId = QacZTRNewClassId();
const long ExponentId = QacZTRNewClassId();
const long LogId = QacZTRNewClassId();

// v^(1/e) for v >= 0, the exponent known as [down, up].
double rootDown(double v, double down, double up) { return QacZTRFloatPowerDown(v, down, up); }
double rootUp(double v, double down, double up) { return QacZTRFloatPowerUp(v, down, up); }

void writeCall(std::ostream& out, const char* word, const QacZTRFloatExpI* x) {
  out << word;
  x->display(out);
}

QacZTRFloatExpI* one(QacZTRManagerI* m) { return QacZTRNewFloatVar(m, 1, 1); }

// The double just above the smallest normal one.
const double AboveMinNormal = std::bit_cast<double>(uint64_t{0x0010000000000001});
}  // namespace

long QacZTRFloatPowerI::GetClassId() { return PowerId; }
long QacZTRFloatIntPowerI::GetClassId() { return IntPowerId; }
long QacZTRExponentI::GetClassId() { return ExponentId; }
long QacZTRLogI::GetClassId() { return LogId; }

// ---------------------------------------------------------------- x^p

QacZTRFloatPowerI::QacZTRFloatPowerI(QacZTRFloatExpI* x, double p) : QacZTRFloatUnaryExpI(0, x), _exponent(p) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _constant = QacZTRDivDown(1, p);
  _inverseUp = QacZTRDivUp(1, p);
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatPowerI::computeRange() {
  const double xl = _operand->getMin(), xu = _operand->getMax();
  if (xu < 0) return setNaN();
  QacZTRINTERVAL r;
  r.fltpower(xl > 0 ? xl : 0, xu, _exponent);
  _min = r.lower;
  _max = r.upper;
}

void QacZTRFloatPowerI::setRangeInternal(double lo, double hi) {
  if (hi < 0) fail();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double l = rootDown(lo > 0 ? lo : 0, _constant, _inverseUp);
  const double u = rootUp(hi, _constant, _inverseUp);
  QacZTRSetRoundMode(saved);
  _operand->setRange(l, u);
}

void QacZTRFloatPowerI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacPower(", _operand);
  out << "," << _exponent << ")";
}

// ---------------------------------------------------------------- x^n

QacZTRFloatIntPowerI::QacZTRFloatIntPowerI(QacZTRFloatExpI* x, long n) : QacZTRFloatUnaryExpI(0, x), _exponent(n) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _constant = QacZTRDivDown(1, double(n));
  _inverseUp = QacZTRDivUp(1, double(n));
  QacZTRSetRoundMode(saved);
  _odd = n & 1;
}

void QacZTRFloatIntPowerI::computeRange() {
  QacZTRINTERVAL r;
  r.power(_operand->getMin(), _operand->getMax(), _exponent);
  _min = r.lower;
  _max = r.upper;
}

void QacZTRFloatIntPowerI::setRangeInternal(double lo, double hi) {
  const double down = _constant, up = _inverseUp;
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double l, u;
  if (_odd) {
    if (lo > 0) {
      l = rootDown(lo, down, up);
      u = rootUp(hi, down, up);
    } else if (hi < 0) {
      l = -rootUp(-lo, down, up);
      u = -rootDown(-hi, down, up);
    } else {
      l = -rootUp(-lo, down, up);
      u = rootUp(hi, down, up);
    }
  } else {
    if (hi < 0) {
      QacZTRSetRoundMode(saved);
      fail();
    }
    const double xl = _operand->getMin(), xu = _operand->getMax();
    const double r = rootUp(hi, down, up);
    l = -r, u = r;
    if (lo > 0) {
      const double s = rootDown(lo, down, up);
      if (s > xu) u = -s;
      if (xl > -s) l = s;
    }
  }
  QacZTRSetRoundMode(saved);
  _operand->setRange(l, u);
}

void QacZTRFloatIntPowerI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacPower(", _operand);
  out << "," << _exponent << ")";
}

QacZTRFloatExpI* QacZTRPower(QacZTRFloatExpI* x, double p) {
  QacZTRManagerI* m = x->_manager;
  if (p == 0) return one(m);
  if (p < 0) return QacDiv(1.0, QacZTRPower(x, -p));
  if (p == 1) return x;
  if (p == 2) return QacSquare(x);
  return new (m) QacZTRFloatPowerI(x, p);
}

QacZTRFloatExpI* QacZTRPower(QacZTRFloatExpI* x, long n) {
  QacZTRManagerI* m = x->_manager;
  if (n == 0) return one(m);
  if (n < 0) return QacDiv(1.0, QacZTRPower(x, -n));
  if (n == 1) return x;
  if (n == 2) return QacSquare(x);
  return new (m) QacZTRFloatIntPowerI(x, n);
}

QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, double p) { return QacZTRPower(x.getImpl(), p); }
QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, long n) { return QacZTRPower(x.getImpl(), n); }

// ---------------------------------------------------------------- e^x, ln x

void QacZTRExponentI::computeRange() {
  const double xl = _operand->getMin(), xu = _operand->getMax();
  QacZTRINTERVAL r(xl, xu);
  r.exp();
  _min = xl == 0 ? 1 : r.lower;
  _max = xu == 0 ? 1 : r.upper;
}

void QacZTRExponentI::setRangeInternal(double lo, double hi) {
  if (hi < 0) fail();
  QacZTRINTERVAL r(lo, hi);
  r.logn();
  _operand->setRange(lo == 1 ? 0 : r.lower, hi == 1 ? 0 : r.upper);
}

void QacZTRExponentI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacExponent(", _operand);
  out << ")";
}

void QacZTRLogI::computeRange() {
  const double xl = _operand->getMin(), xu = _operand->getMax();
  if (xu <= 0) return setNaN();
  QacZTRINTERVAL r(xl, xu);
  r.logn();
  _min = xl == 1 ? 0 : r.lower;
  _max = xu == 1 ? 0 : r.upper;
}

void QacZTRLogI::setRangeInternal(double lo, double hi) {
  QacZTRINTERVAL r(lo, hi);
  r.exp();
  _operand->setRange(lo == 0 ? 1 : r.lower, hi == 0 ? 1 : r.upper);
}

void QacZTRLogI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacLog(", _operand);
  out << ")";
}

QacZTRFloatExp QacZTRExponent(QacZTRFloatExp x) { return new (x._getManagerI()) QacZTRExponentI(x.getImpl()); }
QacZTRFloatExp QacZTRLog(QacZTRFloatExp x) { return new (x._getManagerI()) QacZTRLogI(x.getImpl()); }

QacZTRFloatExp QacZTRPower(double a, QacZTRFloatExp y) {
  if (a < 0) y._getManagerI()->fail();
  return QacZTRExponent(y * QacZTRLog(a));
}

QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, QacZTRFloatExp y) { return QacZTRExponent(y * QacZTRLog(x)); }

double QacZTRExponent(double x) {
  if (x < -DBL_MAX) return 0;
  const int mode = fegetround();
  if (x < -744.3) {
    if (mode == FE_UPWARD) return AboveMinNormal;
    if (mode == FE_DOWNWARD) return 0;
    return std::exp(x);
  }
  if (x < 709) {
    const QacZTRRoundMode saved = QacZTRGetRoundMode();
    fesetround(FE_TONEAREST);
    const double r = std::exp(x);
    QacZTRSetRoundMode(saved);
    return r;
  }
  if (x <= DBL_MAX) {
    if (mode == FE_UPWARD) return HUGE_VAL;
    if (mode == FE_DOWNWARD) return DBL_MAX;
    return std::exp(x);
  }
  return HUGE_VAL;
}

double QacZTRLog(double x) {
  if (x == 0) return -HUGE_VAL;
  if (x > DBL_MAX) return HUGE_VAL;
  return std::log(x);
}
