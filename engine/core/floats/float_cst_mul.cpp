#include "engine/core/floats/float_cst_mul.h"

#include <cfloat>
#include <cmath>
#include <ostream>

#include "engine/core/floats/float_const.h"
#include "engine/core/interval/directed.h"
#include "engine/core/manager/utilities.h"

// The general forms, with the float arithmetic.
QacZTRFloatExpI* QacSub(QacZTRFloatExpI* x);
QacZTRFloatExpI* QacMul(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* x, QacZTRFloatExpI* y);

long QacZTRCstFloatMulI::_classId = QacZTRNewClassId();
long QacZTRFloatCstDivI::_classId = QacZTRNewClassId();

namespace {

bool isInfinite(double k) { return k > DBL_MAX || k < -DBL_MAX; }

QacZTRFloatExpI* newConst(QacZTRManagerI* m, double k) { return new (m) QacZTRFloatConstI(m, k, nullptr); }

void writeNamedOr(const QacZTRFloatExpI* e, std::ostream& out, bool& named) {
  named = e->getName() != nullptr;
  if (named) e->displayRange(out);
}

}  // namespace

// --- product ---

void QacZTRCstFloatMulI::display(std::ostream& out) const {
  bool named;
  writeNamedOr(this, out, named);
  if (named) return;
  out << "(" << _constant << " * ";
  _operand->display(out);
  out << ")";
}

QacZTRFloatExpI* QacZTRCstFloatMulI::getDerivativeI(QacZTRFloatExpI* x) {
  QacZTRFloatExpI* d = _operand->getDerivative(x);
  if (!d) return nullptr;
  const double k = _constant;
  if (k == 1) return d;
  QacZTRFloatExpI* zero = _manager->getNullFloatConst();
  if (k == 0) return zero;
  if (d == zero) return d;
  if (isInfinite(k)) return QacMul(newConst(_manager, k), d);
  if (k > 0) return new (_manager) QacZTRCstFloatMulPosI(d, k);
  if (k == -1) return QacSub(d);
  return new (_manager) QacZTRCstFloatMulNegI(d, k);
}

void QacZTRCstFloatMulPosI::computeRange() {
  const double m = _operand->getMin(), M = _operand->getMax();
  QacZTRRoundGuard guard;
  _min = QacZTRMulDown(m, _constant);
  _max = QacZTRMulUp(M, _constant);
}

void QacZTRCstFloatMulPosI::setRangeInternal(double a, double b) {
  double lo, hi;
  {
    QacZTRRoundGuard guard;
    lo = QacZTRDivDown(a, _constant);
    hi = QacZTRDivUp(b, _constant);
  }
  _operand->setRange(lo, hi);
}

void QacZTRCstFloatMulNegI::computeRange() {
  const double m = _operand->getMin(), M = _operand->getMax();
  QacZTRRoundGuard guard;
  _min = QacZTRMulDown(M, _constant);
  _max = QacZTRMulUp(m, _constant);
}

void QacZTRCstFloatMulNegI::setRangeInternal(double a, double b) {
  double lo, hi;
  {
    QacZTRRoundGuard guard;
    lo = QacZTRDivDown(b, _constant);
    hi = QacZTRDivUp(a, _constant);
  }
  _operand->setRange(lo, hi);
}

// --- quotient ---

void QacZTRFloatCstDivI::display(std::ostream& out) const {
  bool named;
  writeNamedOr(this, out, named);
  if (named) return;
  out << "(";
  _operand->display(out);
  out << " / " << _constant << ")";
}

void QacZTRFloatCstDivI::computeRange() {
  const double m = _operand->getMin(), M = _operand->getMax();
  const double k = _constant;
  if (k > 0 || k < 0) {
    QacZTRRoundGuard guard;
    _min = QacZTRDivDown(k > 0 ? m : M, k);
    _max = QacZTRDivUp(k > 0 ? M : m, k);
    return;
  }
  // Division by zero: no value unless the operand can be 0.
  if (m > 0 || M < 0) {
    setNaN();
    return;
  }
  _min = -HUGE_VAL;
  _max = HUGE_VAL;
}

void QacZTRFloatCstDivI::setRangeInternal(double a, double b) {
  const double k = _constant;
  if (!(k > 0 || k < 0)) {
    _operand->setRange(0, 0);
    return;
  }
  double lo, hi;
  {
    QacZTRRoundGuard guard;
    lo = QacZTRMulDown(k > 0 ? a : b, k);
    hi = QacZTRMulUp(k > 0 ? b : a, k);
  }
  _operand->setRange(lo, hi);
}

// --- builders ---

QacZTRFloatExpI* QacMulPos(double k, QacZTRFloatExpI* e) { return new (e->getManager()) QacZTRCstFloatMulPosI(e, k); }
QacZTRFloatExpI* QacMulNeg(double k, QacZTRFloatExpI* e) { return new (e->getManager()) QacZTRCstFloatMulNegI(e, k); }

QacZTRFloatExpI* QacMul(double k, QacZTRFloatExpI* e) {
  if (k == 1) return e;
  QacZTRManagerI* m = e->getManager();
  QacZTRFloatExpI* zero = m->getNullFloatConst();
  if (k == 0) return zero;
  if (e == zero) return e;
  if (isInfinite(k)) return QacMul(newConst(m, k), e);
  if (k > 0) return QacMulPos(k, e);
  if (k == -1) return QacSub(e);
  return QacMulNeg(k, e);
}

QacZTRFloatExp operator*(double k, QacZTRFloatExp e) { return QacMul(k, e.getImpl()); }
QacZTRFloatExp operator*(QacZTRFloatExp e, double k) { return QacMul(k, e.getImpl()); }

QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* e, double k) {
  if (isInfinite(k)) return QacDiv(e, newConst(e->getManager(), k));
  return new (e->getManager()) QacZTRFloatCstDivI(e, k);
}

QacZTRFloatExp QacDiv(QacZTRFloatExp e, double k) { return QacDiv(e.getImpl(), k); }
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* e, long k) { return QacDiv(e, double(k)); }

QacZTRFloatExp QacDivide(QacZTRFloatExp e, double k) {
  QacZTRFloatExpI* x = e.getImpl();
  if (k == 1) return e;
  if (k == -1) return QacSub(x);
  if (x == x->getManager()->getNullFloatConst()) return e;
  if (!(k >= -DBL_MAX && k <= DBL_MAX)) return QacDiv(x, newConst(x->getManager(), k));
  return new (x->getManager()) QacZTRFloatCstDivI(x, k);
}
