#include "engine/core/arith/int_expr.h"

#include <cmath>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/binary_var.h"

namespace {

constexpr double kMax = double(QacIntMax);

inline bool infiniteMin(long v) { return v < -(QacIntMax - 1); }
inline bool infiniteMax(long v) { return v > QacIntMax - 1; }

}  // namespace

bool possibleIntOverflowIfAdd(const QacZTRIntExpI* x, long c) {
  if (!QacIsFiniteInt(c)) return true;
  long lo = x->getMin(), hi = x->getMax();
  return infiniteMin(lo) || infiniteMax(hi) || double(lo) + double(c) <= -kMax || double(hi) + double(c) >= kMax;
}

bool possibleIntOverflowIfSub(long c, const QacZTRIntExpI* x) {
  if (!QacIsFiniteInt(c)) return true;
  long lo = x->getMin(), hi = x->getMax();
  return infiniteMin(lo) || infiniteMax(hi) || double(c) - double(hi) <= -kMax || double(c) - double(lo) >= kMax;
}

bool possibleIntOverflowIfAdd(const QacZTRIntExpI* x, const QacZTRIntExpI* y) {
  long xa = x->getMin(), xb = x->getMax(), ya = y->getMin(), yb = y->getMax();
  return infiniteMin(xa) || infiniteMax(xb) || infiniteMin(ya) || infiniteMax(yb) || double(xa) + double(ya) <= -kMax ||
         double(xb) + double(yb) >= kMax;
}

bool possibleIntOverflowIfSub(const QacZTRIntExpI* x, const QacZTRIntExpI* y) {
  long xa = x->getMin(), xb = x->getMax(), ya = y->getMin(), yb = y->getMax();
  return infiniteMin(xa) || infiniteMax(xb) || infiniteMin(ya) || infiniteMax(yb) || double(xa) - double(yb) <= -kMax ||
         double(xb) - double(ya) >= kMax;
}

QacZTRIntExpI* QacGetNullIntConst(QacZTRManagerI* manager) { return QacIntConst(manager, 0); }
QacZTRIntExpI* QacGetOneIntConst(QacZTRManagerI* manager) { return QacIntConst(manager, 1); }

QacZTRIntExpI* QacGetTmpIntExp(QacZTRManagerI* manager) {
  if (!manager->_tmpIntExp) {
    manager->saveValue(&manager->_tmpIntExp);
    manager->_tmpIntExp = new (manager) QacZTRIntConstI(manager, 1);
  }
  return manager->_tmpIntExp;
}

long QacSatMul(long c, long v) {
  double p = double(c) * double(v);
  if (p <= -kMax) return QacIntMin;
  if (p >= kMax) return QacIntMax;
  return static_cast<long>(p);
}

bool QacIsBinaryVar(const QacZTRIntExpI* x) { return x->getClassId() == QacBinaryVarI::GetClassId(); }
