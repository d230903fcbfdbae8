#include "engine/core/arith/int_expr.h"

#include <cmath>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/binary_var.h"

namespace {

constexpr double kMax = double(QacIntMax);

inline bool infiniteMin(long v) { return v < -(QacIntMax - 1); }
inline bool infiniteMax(long v) { return v > QacIntMax - 1; }

QacZTRIntConstI* sharedConst(QacZTRManagerI* manager, QacZTRIntExpI*& slot, long value) {
  if (!slot) {
    manager->saveValue(&slot);
    slot = new (manager) QacZTRIntConstI(manager, value);
  }
  return static_cast<QacZTRIntConstI*>(slot);
}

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

QacZTRIntConstI* QacGetNullIntConst(QacZTRManagerI* manager) { return sharedConst(manager, manager->_nullIntConst, 0); }
QacZTRIntConstI* QacGetOneIntConst(QacZTRManagerI* manager) { return sharedConst(manager, manager->_oneIntConst, 1); }
QacZTRIntConstI* QacGetTmpIntExp(QacZTRManagerI* manager) { return sharedConst(manager, manager->_tmpIntExp, 1); }

QacZTRIntExpI* QacArithConst(QacZTRManagerI* manager, long value) {
  if (value == 0) return QacGetNullIntConst(manager);
  if (value == 1) return QacGetOneIntConst(manager);
  return new (manager) QacZTRIntConstI(manager, value);
}

long QacSatMul(long c, long v) {
  double p = double(c) * double(v);
  if (p <= -kMax) return QacIntMin;
  if (p >= kMax) return QacIntMax;
  return static_cast<long>(p);
}

bool QacIsBinaryVar(const QacZTRIntExpI* x) { return x->getClassId() == QacBinaryVarI::GetClassId(); }
