#include "engine/core/farith/float_ops.h"

#include "engine/core/manager/engine_handle.h"
#include "engine/core/farith/float_access.h"
#include "engine/core/farith/float_sum.h"
#include "engine/core/util/usage_error.h"

namespace {
bool isNull(QacZTRFloatExp x) { return x.getImpl() == x._getManagerI()->getNullFloatConst(); }
bool isIntZero(QacZTRIntExp i) { return i._isFixed() && i._getMin() == 0; }
bool isFixed(QacZTRFloatExp x) { return x._getMin() == x._getMax(); }
// A new unnamed variable fixed to v.
QacZTRFloatExp fixedVar(QacZTRManagerI* m, double v) { return QacZTRNewFloatVar(m, v, v); }
}  // namespace

QacZTRFloatExp QacFloatOf(QacZTRIntExp i) { return QacZTRFloatExp(i); }

// ---------------------------------------------------------------- sums

QacZTRFloatExp operator+(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return 2.0 * x;
  if (isNull(x)) return y;
  if (isNull(y)) return x;
  return new (x._getManagerI()) QacZTRFloatAddI(x.getImpl(), y.getImpl());
}

QacZTRFloatExp operator-(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return x._getManagerI()->getNullFloatConst();
  if (isNull(x)) return -y;
  if (isNull(y)) return x;
  return new (x._getManagerI()) QacZTRFloatSubI(x.getImpl(), y.getImpl());
}

QacZTRFloatExp operator-(QacZTRFloatExp x) {
  if (isNull(x)) return x;
  return new (x._getManagerI()) QacZTRFloatOppI(x.getImpl());
}

QacZTRFloatExp operator+(QacZTRIntExp i, QacZTRFloatExp y) { return isIntZero(i) ? y : QacFloatOf(i) + y; }
QacZTRFloatExp operator+(QacZTRFloatExp x, QacZTRIntExp i) { return isIntZero(i) ? x : x + QacFloatOf(i); }
QacZTRFloatExp operator-(QacZTRIntExp i, QacZTRFloatExp y) { return isIntZero(i) ? -y : QacFloatOf(i) - y; }
QacZTRFloatExp operator-(QacZTRFloatExp x, QacZTRIntExp i) { return isIntZero(i) ? x : x - QacFloatOf(i); }

QacZTRFloatExp operator+(QacZTRFloatExp x, double c) { return c == 0 ? x : QacZTRFloatExp(QacAdd(x.getImpl(), c)); }
QacZTRFloatExp operator+(double c, QacZTRFloatExp x) { return x + c; }
QacZTRFloatExp operator-(QacZTRFloatExp x, double c) { return x + (-c); }
QacZTRFloatExp operator-(double c, QacZTRFloatExp x) { return c == 0 ? -x : QacZTRFloatExp(QacSub(c, x.getImpl())); }

// ---------------------------------------------------------------- products and quotients

QacZTRFloatExp operator*(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return QacSquare(x);
  if (isNull(x)) return x;
  if (isNull(y)) return y;
  if (isFixed(x)) return x._getMin() * y;
  if (isFixed(y)) return y._getMin() * x;
  return QacMul(x.getImpl(), y.getImpl());
}

QacZTRFloatExp operator*(QacZTRIntExp a, QacZTRFloatExp x) { return QacFloatOf(a) * x; }
QacZTRFloatExp operator*(QacZTRFloatExp x, QacZTRIntExp a) { return x * QacFloatOf(a); }

QacZTRFloatExp QacDiv(double c, QacZTRFloatExp x) { return QacDiv(c, x.getImpl()); }

QacZTRFloatExp operator/(double c, QacZTRFloatExp x) {
  if (c == 0 && !x._isInDomain(0)) return fixedVar(x._getManagerI(), 0);
  return QacDiv(c, x.getImpl());
}

QacZTRFloatExp operator/(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return fixedVar(x._getManagerI(), 1);
  if (isFixed(y)) return QacDivide(x, y._getMin());
  if (isFixed(x)) return x._getMin() / y;
  return QacDiv(x.getImpl(), y.getImpl());
}

QacZTRFloatExp operator/(QacZTRIntExp a, QacZTRFloatExp x) { return QacFloatOf(a) / x; }
QacZTRFloatExp operator/(QacZTRFloatExp x, QacZTRIntExp a) { return x / QacFloatOf(a); }

// ---------------------------------------------------------------- abs, square, min, max

QacZTRFloatExp QacZTRAbs(QacZTRFloatExp x) {
  if (isNull(x) || x._getMin() >= 0) return x;
  if (x._getMax() <= 0) return -x;
  return new (x._getManagerI()) QacZTRFloatAbsI(x.getImpl());
}

QacZTRFloatExp QacSquare(QacZTRFloatExp x) { return isNull(x) ? x : QacZTRFloatExp(QacSquare(x.getImpl())); }

QacZTRFloatExp QacZTRMax(QacZTRFloatExp x, double c) { return new (x._getManagerI()) QacZTRFloatCstMaxI(x.getImpl(), c); }
QacZTRFloatExp QacZTRMax(double c, QacZTRFloatExp x) { return QacZTRMax(x, c); }
QacZTRFloatExp QacZTRMin(QacZTRFloatExp x, double c) { return new (x._getManagerI()) QacZTRFloatCstMinI(x.getImpl(), c); }
QacZTRFloatExp QacZTRMin(double c, QacZTRFloatExp x) { return QacZTRMin(x, c); }

QacZTRFloatExp QacZTRMax(QacZTRFloatExp x, QacZTRFloatExp y) {
  return new (x._getManagerI()) QacZTRFloatMaxI(x.getImpl(), y.getImpl());
}
QacZTRFloatExp QacZTRMin(QacZTRFloatExp x, QacZTRFloatExp y) {
  return new (x._getManagerI()) QacZTRFloatMinI(x.getImpl(), y.getImpl());
}

// ---------------------------------------------------------------- arrays

namespace {
void arrayNullSize(QacZTRManagerI* m, const char* context) {
  m->getErrorReporter()->error(1, context, "called with null array size", static_cast<const QacZTRExprI*>(nullptr));
}

QacZTRFloatExp arrayExtreme(QacZTRFloatVarArray a, const char* context,
                            QacZTRFloatExpI* (*build)(QacZTRManagerI*, long, QacZTRFloatExpI**)) {
  QacZTRManagerI* m = a._getManagerI();
  const long n = a._getSize();
  if (n == 0) arrayNullSize(m, context);
  auto** copy = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * n));
  for (long i = 0; i < n; ++i) copy[i] = a[i].getImpl();
  return build(m, n, copy);
}

template <bool IsMax>
double constantExtreme(QacZTRFloatArray a, const char* context) {
  const long n = a._getSize();
  if (n == 0) arrayNullSize(a._getManagerI(), context);
  double r = a[0];
  for (long i = 1; i < n; ++i)
    if (IsMax ? r < a[i] : r > a[i]) r = a[i];
  return r;
}
}  // namespace

QacZTRFloatExp QacZTRMax(QacZTRFloatVarArray a) { return arrayExtreme(a, "QacMax(QacFloatVarArray)", QacZTRMax); }
QacZTRFloatExp QacZTRMin(QacZTRFloatVarArray a) { return arrayExtreme(a, "QacMin(QacFloatVarArray)", QacZTRMin); }
double QacZTRMax(QacZTRFloatArray a) { return constantExtreme<true>(a, "QacMax(QacFloatArray)"); }
double QacZTRMin(QacZTRFloatArray a) { return constantExtreme<false>(a, "QacMin(QacFloatArray)"); }
