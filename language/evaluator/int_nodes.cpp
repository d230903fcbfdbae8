#include "language/evaluator/int_nodes.h"

#include <cmath>

#include "language/evaluator/leaf_nodes.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable.h"

namespace {

constexpr long IntMax = QorEvalIntInf;
constexpr long IntMin = -QorEvalIntInf;

long Checked(double r) {
  if (r > 9007199254740991.0 || r < -9007199254740991.0) throw QorAdvModelEvaluator::Overflow();
  return static_cast<long>(r);
}

// Product of narrowing bounds, kept far from the 64-bit limits; the range
// setters then fail or clip as for any out-of-range request.
long SatMul(long a, long b) {
  __int128 p = static_cast<__int128>(a) * b;
  constexpr long lim = 1L << 62;
  if (p > lim) return lim;
  if (p < -lim) return -lim;
  return static_cast<long>(p);
}

inline long Min2(long a, long b) { return a < b ? a : b; }
inline long Max2(long a, long b) { return a > b ? a : b; }

QorEnvI* EnvOf(const QorEvalExprI* node) {
  return node->getExtractable() ? node->getExtractable()->getEnv() : node->getEvaluator()->getEnv();
}

}  // namespace

long QorEvalIntCheckedAdd(long a, long b) { return Checked(static_cast<double>(a) + static_cast<double>(b)); }
long QorEvalIntCheckedSub(long a, long b) { return Checked(static_cast<double>(a) - static_cast<double>(b)); }
long QorEvalIntCheckedMul(long a, long b) { return Checked(static_cast<double>(a) * static_cast<double>(b)); }
long QorEvalIntCheckedDiv(long a, long b) { return Checked(static_cast<double>(a) / static_cast<double>(b)); }

QorEvalIntExprI* QorEvalMakeIntConst(QorAdvModelEvaluatorI* evaluator, long value) {
  return evaluator->getOrMakeIntConst(value, nullptr);
}

// --- bases ---

QorEvalIntUnaryExprI::QorEvalIntUnaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* x)
    : QorEvalIntExprI(ev, e), operand(x) {
  operand->addObserver(this);
}

void QorEvalIntUnaryExprI::normalize(QorEvalNormalizer& normalizer) { operand->normalize(normalizer); }

void QorEvalIntUnaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, operand);
}

QorEvalIntBinaryExprI::QorEvalIntBinaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* l,
                                             QorEvalIntExprI* r)
    : QorEvalIntExprI(ev, e), left(l), right(r) {
  left->addObserver(this);
  right->addObserver(this);
}

void QorEvalIntBinaryExprI::normalize(QorEvalNormalizer& normalizer) {
  left->normalize(normalizer);
  right->normalize(normalizer);
}

void QorEvalIntBinaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, left);
  visitor->visitChildren(this, right);
}

bool QorEvalIntBinaryExprI::isBound() {
  if (!left->isBound() || !right->isBound()) return false;
  refresh();
  return min == max;
}

QorEvalIntNaryExprI::QorEvalIntNaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long n,
                                         QorEvalIntExprI** ops)
    : QorEvalIntExprI(ev, e), count(n), operands(ops) {
  for (long i = 0; i < count; ++i) operands[i]->addObserver(this);
}

void QorEvalIntNaryExprI::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < count; ++i) operands[i]->normalize(normalizer);
}

void QorEvalIntNaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (long i = 0; i < count; ++i) visitor->visitChildren(this, operands[i]);
}

bool QorEvalIntNaryExprI::isBound() {
  for (long i = 0; i < count; ++i)
    if (!operands[i]->isBound()) return false;
  refresh();
  return min == max;
}

// --- x + y ---

QorEvalIntSumI::QorEvalIntSumI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* x,
                               QorEvalIntExprI* y)
    : QorEvalIntBinaryExprI(ev, e, x, y) {
  if (left->isConst()) {
    left = y;
    right = x;
  }
}

void QorEvalIntSumI::computeRange() {
  long lmin = left->getMin(), rmin = right->getMin();
  min = (lmin == IntMin || rmin == IntMin) ? IntMin : QorEvalIntCheckedAdd(lmin, rmin);
  long lmax = left->getMax(), rmax = right->getMax();
  max = (lmax == IntMax || rmax == IntMax) ? IntMax : QorEvalIntCheckedAdd(lmax, rmax);
}

void QorEvalIntSumI::setRangeInternal(long a, long b) {
  if (min == IntMin && max == IntMax) return;
  left->setRange(a - right->getMax(), b - right->getMin());
  right->setRange(a - left->getMax(), b - left->getMin());
}

// --- sum over an array ---

QorEvalIntSumArrayI::QorEvalIntSumArrayI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long n,
                                         QorEvalIntExprI** ops)
    : QorEvalIntNaryExprI(ev, e, n, ops), maxWidth(0) {
  long constants = 0;
  long sum = 0;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->isConst()) {
      ++constants;
      sum += static_cast<long>(operands[i]->getLB());
    }
  }
  if (!(constants >= 2 || (constants == 1 && sum == 0))) return;
  // Compact in place: the kept operands keep their order, so no copy is needed.
  long kept = 0;
  for (long i = 0; i < count; ++i)
    if (!operands[i]->isConst()) operands[kept++] = operands[i];
  if (sum != 0) operands[kept++] = QorEvalMakeIntConst(ev, sum);
  count = kept;
}

void QorEvalIntSumArrayI::computeRange() {
  min = IntMin;
  max = IntMax;
  if (count <= 0) {
    min = 0;
    max = 0;
    maxWidth = 0;
    return;
  }
  long sMin = 0, sMax = 0, w = 0;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    if (!o->isBound()) return;
    o->refresh();
    if (o->min == IntMin && o->max == IntMax) {
      maxWidth = IntMax;
      return;
    }
    sMin = (sMin == IntMin || o->min == IntMin) ? IntMin : QorEvalIntCheckedAdd(sMin, o->min);
    sMax = (sMax == IntMax || o->max == IntMax) ? IntMax : QorEvalIntCheckedAdd(sMax, o->max);
    long width = (o->max == IntMax || o->min == IntMin) ? IntMax : QorEvalIntCheckedSub(o->max, o->min);
    if (width > w) w = width;
  }
  min = sMin;
  max = sMax;
  maxWidth = w;
}

void QorEvalIntSumArrayI::setRangeInternal(long a, long b) {
  if (min == IntMin && max == IntMax) return;
  refresh();
  long e = a - max, h = b - min;
  if (!((maxWidth > -e && a > min) || (maxWidth > h && b < max))) return;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    o->setRange(o->max + e, o->min + h);
  }
}

bool QorEvalIntSumArrayI::hasSubstitutionExpr(long flag) const {
  if (flag == 0) return false;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->hasSubstitutionAsInt()) continue;
    if (!operands[i]->hasSubstitutionExpr(flag)) return false;
  }
  return true;
}

QorIntExprI* QorEvalIntSumArrayI::getSubstitutionAsIntExpr() const {
  QorIntExpr result(QorEnv(EnvOf(this)), 0L);
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* op = operands[i];
    if (op->hasSubstitutionAsInt())
      result += op->getSubstitutionAsInt();
    else
      result += QorIntExprArg(op->getSubstitutionAsIntExpr());
  }
  QorIntExprI* node = result.getImpl();
  node->decrExprUsed();
  return node;
}

// --- |x| ---

void QorEvalIntAbsI::computeRange() {
  long lo = operand->getMin(), hi = operand->getMax();
  if (lo >= 0) {
    min = lo;
    max = hi;
  } else if (hi <= 0) {
    min = -hi;
    max = -lo;
  } else {
    max = Max2(-lo, hi);
    min = 0;
  }
}

void QorEvalIntAbsI::setRangeInternal(long a, long b) {
  if (a > 0) operand->removeRange(1 - a, a - 1);
  operand->setRange(-b, b);
}

// --- x * x ---

void QorEvalIntSquareI::computeRange() {
  long lo = operand->getMin(), hi = operand->getMax();
  long s1 = QorEvalIntCheckedMul(lo, lo);
  long s2 = QorEvalIntCheckedMul(hi, hi);
  max = s2 < s1 ? s1 : s2;
  min = lo >= 0 ? s1 : (hi <= 0 ? s2 : 0);
}

namespace {
// floor(sqrt(v)) for 0 <= v <= IntMax, exact.
long ISqrtDown(long v) {
  long r = static_cast<long>(std::floor(std::sqrt(static_cast<double>(v))));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}
}  // namespace

void QorEvalIntSquareI::setRangeInternal(long a, long b) {
  if (b < 0) fail();
  long r = ISqrtDown(b);
  operand->setRange(-r, r);
  if (a > 0) {
    long c = ISqrtDown(a);
    if (c * c < a) ++c;
    operand->removeRange(1 - c, c - 1);
  }
}

// --- min(l, r), max(l, r) ---

void QorEvalIntMinI::computeRange() {
  long lmin = left->getMin(), lmax = left->getMax(), rmin = right->getMin(), rmax = right->getMax();
  min = Min2(lmin, rmin);
  max = Min2(lmax, rmax);
}

void QorEvalIntMinI::setRangeInternal(long a, long b) {
  left->refresh();
  right->refresh();
  long lmin = left->min, lmax = left->max, rmin = right->min, rmax = right->max;
  if (b < lmin || rmax < lmin) {
    right->setRange(a, b);
  } else if (b < rmin || rmin > lmax) {
    left->setRange(a, b);
  } else {
    left->setMin(a);
    right->setMin(a);
  }
}

void QorEvalIntMaxI::computeRange() {
  long lmin = left->getMin(), lmax = left->getMax(), rmin = right->getMin(), rmax = right->getMax();
  min = Max2(lmin, rmin);
  max = Max2(lmax, rmax);
}

void QorEvalIntMaxI::setRangeInternal(long a, long b) {
  left->refresh();
  right->refresh();
  long lmin = left->min, lmax = left->max, rmin = right->min, rmax = right->max;
  if (lmax < a || lmax < rmin) {
    right->setRange(a, b);
  } else if (rmax < a || rmax < lmin) {
    left->setRange(a, b);
  } else {
    left->setMax(b);
    right->setMax(b);
  }
}

// --- minimum and maximum over an array ---

void QorEvalIntMinArrayI::computeRange() {
  if (count <= 0) {
    min = IntMin;
    max = IntMin;
    return;
  }
  long lo = IntMax, hi = IntMax;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    lo = Min2(lo, o->min);
    hi = Min2(hi, o->max);
  }
  min = lo;
  max = hi;
}

void QorEvalIntMinArrayI::setArrayMinMin(long v) {
  for (long i = 0; i < count; ++i) operands[i]->setMin(v);
}

void QorEvalIntMinArrayI::setArrayMinMax(long v) {
  QorEvalIntExprI* candidate = nullptr;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    if (o->min <= v) {
      if (candidate) return;
      candidate = o;
    }
  }
  if (candidate) candidate->setMax(v);
}

void QorEvalIntMinArrayI::setRangeInternal(long a, long b) {
  if (count <= 0) return;
  if (b < a) throw QorWrongUsage("QorEvalIntMinArrayI::setRangeInternal", 0);
  refresh();
  if (b < min || max < a) fail();
  if (min >= a) {
    if (b < max) setArrayMinMax(b);
    return;
  }
  if (b >= max) {
    setArrayMinMin(a);
    return;
  }
  QorEvalIntExprI* candidate = nullptr;
  long candidates = 0;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    if (o->min <= b) {
      ++candidates;
      candidate = o;
      if (o->min < a) o->setMin(a);
    }
  }
  if (candidates == 1)
    candidate->setMax(b);
  else if (candidates == 0)
    throw QorWrongUsage("QorEvalIntMinArrayI::setRangeInternal", 0);
}

void QorEvalIntMaxArrayI::computeRange() {
  if (count <= 0) {
    min = IntMin;
    max = IntMin;
    return;
  }
  long lo = IntMin, hi = IntMin;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    lo = Max2(lo, o->min);
    hi = Max2(hi, o->max);
  }
  min = lo;
  max = hi;
}

void QorEvalIntMaxArrayI::setArrayMaxMax(long v) {
  for (long i = 0; i < count; ++i) operands[i]->setMax(v);
}

void QorEvalIntMaxArrayI::setArrayMaxMin(long v) {
  QorEvalIntExprI* candidate = nullptr;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    if (o->max >= v) {
      if (candidate) return;
      candidate = o;
    }
  }
  if (candidate) candidate->setMin(v);
}

void QorEvalIntMaxArrayI::setRangeInternal(long a, long b) {
  if (count <= 0) return;
  if (b < a) throw QorWrongUsage("QorEvalIntMaxArrayI::setRangeInternal", 0);
  refresh();
  if (b < min || max < a) fail();
  if (min >= a) {
    if (b < max) setArrayMaxMax(b);
    return;
  }
  if (b >= max) {
    setArrayMaxMin(a);
    return;
  }
  QorEvalIntExprI* candidate = nullptr;
  long candidates = 0;
  for (long i = 0; i < count; ++i) {
    QorEvalIntExprI* o = operands[i];
    o->refresh();
    if (o->max >= a) {
      ++candidates;
      candidate = o;
      if (o->max > b) o->setMax(b);
    }
  }
  if (candidates == 1)
    candidate->setMin(a);
  else if (candidates == 0)
    throw QorWrongUsage("QorEvalIntMaxArrayI::setRangeInternal", 0);
}

// --- x * y ---

void QorEvalIntTimesI::computeRange() {
  min = IntMin;
  max = IntMax;
  left->refresh();
  right->refresh();
  long xl = left->min, xu = left->max, yl = right->min, yu = right->max;
  long p1 = QorEvalIntCheckedMul(xl, yl);
  long p2 = QorEvalIntCheckedMul(xu, yu);
  if (p1 == p2 && (p1 == IntMin || p1 == IntMax)) return;
  long p3 = QorEvalIntCheckedMul(xl, yu);
  long p4 = QorEvalIntCheckedMul(yl, xu);
  min = Min2(Min2(p1, p2), Min2(p3, p4));
  max = Max2(Max2(p1, p2), Max2(p3, p4));
}

long QorEvalIntTimesI::minPosPos(long ylo, long yhi, long zlo, long zhi) {
  if (zlo <= 0 || zhi <= 0) throw QorWrongUsage("QorEvalIntTimesI::minPosPos", 0);
  if (ylo == 0 && yhi == 0) fail();
  if (ylo == 0) return QorUpDiv(zlo, yhi);
  if (ylo > 0) return QorUpDiv(zlo, yhi);
  if (yhi < 0) return QorUpDiv(zhi, yhi);
  return -zhi;
}

long QorEvalIntTimesI::maxPosPos(long ylo, long yhi, long zlo, long zhi) {
  if (zlo <= 0 || zhi <= 0) throw QorWrongUsage("QorEvalIntTimesI::maxPosPos", 0);
  if (ylo == 0 && yhi == 0) fail();
  if (ylo == 0) return zhi;
  if (ylo > 0) return QorDownDiv(zhi, ylo);
  if (yhi <= 0) return QorDownDiv(zlo, ylo);
  return zhi;
}

long QorEvalIntTimesI::newMin(long ylo, long yhi, long zlo, long zhi) {
  if (zlo > 0) return minPosPos(ylo, yhi, zlo, zhi);
  if (zhi < 0) return minPosPos(-yhi, -ylo, -zhi, -zlo);
  if (ylo > 0) return QorUpDiv(zlo, ylo);
  if (yhi < 0) return QorUpDiv(zhi, yhi);
  return IntMin;
}

long QorEvalIntTimesI::newMax(long ylo, long yhi, long zlo, long zhi) {
  if (zlo > 0) return maxPosPos(ylo, yhi, zlo, zhi);
  if (zhi < 0) return maxPosPos(-yhi, -ylo, -zhi, -zlo);
  if (ylo > 0) return QorDownDiv(zhi, ylo);
  if (yhi < 0) return QorDownDiv(zlo, yhi);
  return IntMax;
}

void QorEvalIntTimesI::setRangeInternal(long a, long b) {
  left->refresh();
  right->refresh();
  long xl = left->min, xu = left->max;
  if (a != 0 || b != 0) {
    long yl = right->min, yu = right->max;
    left->setRange(newMin(yl, yu, a, b), newMax(yl, yu, a, b));
    right->setRange(newMin(xl, xu, a, b), newMax(xl, xu, a, b));
    return;
  }
  if (right->min > 0 || right->max < 0) left->setRange(0L, 0L);
  if (xl > 0 || xu < 0) right->setRange(0L, 0L);
}

bool QorEvalIntTimesI::hasSubstitutionExpr(long flag) const {
  if (flag == 0) return false;
  if (!left->hasSubstitutionAsInt() && !left->hasSubstitutionExpr(flag)) return false;
  if (right->hasSubstitutionAsInt()) return true;
  return right->hasSubstitutionExpr(flag);
}

QorIntExprI* QorEvalIntTimesI::getSubstitutionAsIntExpr() const {
  bool ex = left->hasSubstitutionExpr(1);
  bool ey = right->hasSubstitutionExpr(1);
  if (ex && ey)
    return (QorIntExprArg(left->getSubstitutionAsIntExpr()) * QorIntExprArg(right->getSubstitutionAsIntExpr()))
        .getImpl();
  if (ex) return (QorIntExprArg(left->getSubstitutionAsIntExpr()) * right->getSubstitutionAsInt()).getImpl();
  if (ey) return (left->getSubstitutionAsInt() * QorIntExprArg(right->getSubstitutionAsIntExpr())).getImpl();
  QorIntExpr c(QorEnv(EnvOf(this)), left->getSubstitutionAsInt() * right->getSubstitutionAsInt());
  QorIntExprI* node = c.getImpl();
  node->decrExprUsed();
  return node;
}

// --- x div y ---

void QorEvalIntDivI::computeRange() {
  left->refresh();
  right->refresh();
  long xl = left->min, xu = left->max, yl = right->min, yu = right->max;
  if (yl > 0) {
    max = xu >= 0 ? QorEvalIntCheckedDiv(xu, yl) : QorEvalIntCheckedDiv(xu, yu);
    min = xl > 0 ? QorEvalIntCheckedDiv(xl, yu) : QorEvalIntCheckedDiv(xl, yl);
  } else if (yu < 0) {
    min = xu >= 0 ? QorEvalIntCheckedDiv(xu, yu) : QorEvalIntCheckedDiv(xu, yl);
    max = xl <= 0 ? QorEvalIntCheckedDiv(xl, yu) : QorEvalIntCheckedDiv(xl, yl);
  } else if (right->isBound()) {
    QorExtractableI* divisor = right->getExtractable();
    QorKalObject v1 = divisor ? QorKalObject(QorExtractable(divisor)) : QorKalObject(0L);
    propagateIncorrectExpression(QorInvalidDivByZero, extractable, v1, QorKalObject(0L));
  } else {
    min = IntMin;
    max = IntMax;
  }
}

void QorEvalIntDivI::setRangeInternal(long a, long b) {
  right->refresh();
  if (right->min < 0 && 0 < right->max)
    setRangeInternalWhenSignYIsNOTKnown(a, b);
  else
    setRangeInternalWhenSignYIsKnown(a, b);
}

void QorEvalIntDivI::reduceDomainOfY(long xmin, long xmax, long ymin, long ymax, long zmin, long zmax) {
  long X1 = xmin, X2 = xmax, Z1 = zmin, Z2 = zmax;
  if (xmax < 0) {
    X1 = -xmax;
    X2 = -xmin;
    Z1 = -zmax;
    Z2 = -zmin;
  }
  if (Z1 > 0)
    right->setRange(Max2(ymin, QorUpDiv(X1 + 1, Z2 + 1)), Min2(ymax, QorDownDiv(X2, Z1)));
  else if (Z2 < 0)
    right->setRange(Max2(ymin, -QorDownDiv(X2, -Z2)), Min2(ymax, -QorUpDiv(X1 + 1, 1 - Z1)));
}

void QorEvalIntDivI::reduceDomainOfX(long ymin, long ymax, long zmin, long zmax) {
  long Y1, Y2, Z1, Z2;
  if (ymax < 0) {
    if (ymin > 0) throw QorWrongUsage("QorEvalIntDivI::reduceDomainOfX", 0);
    Y1 = -ymax;
    Y2 = -ymin;
    Z1 = -zmax;
    Z2 = -zmin;
  } else {
    if (ymin < 0) throw QorWrongUsage("QorEvalIntDivI::reduceDomainOfX", 0);
    Y1 = ymin;
    Y2 = ymax;
    Z1 = zmin;
    Z2 = zmax;
  }
  left->refresh();
  long xl = left->min, xu = left->max;
  long upper, lower;
  if (Z2 < 0) {
    long t = Min2(xu, -1) / Y1;
    upper = t > Z2 ? SatMul(Y1, Z2) : -1;
  } else {
    upper = (xu >= 0 && xu / Y2 > Z2) ? SatMul(Y2, Z2) + Y2 - 1 : IntMax;
  }
  if (Z1 > 0) {
    long t = Max2(xl, 1) / Y2;
    lower = t < Z1 ? SatMul(Y1, Z1) : 1;
  } else {
    lower = (xl <= 0 && xl / Y2 < Z1) ? SatMul(Y2, Z1) - Y2 + 1 : IntMin;
  }
  left->setRange(lower, upper);
}

void QorEvalIntDivI::setRangeInternalWhenSignYIsKnown(long a, long b) {
  left->refresh();
  right->refresh();
  if (right->min < 0 && 0 < right->max) throw QorWrongUsage("QorEvalIntDivI::setRangeInternalWhenSignYIsKnown", 0);
  long yl = right->min == 0 ? 1 : right->min;
  long yu = right->max == 0 ? -1 : right->max;
  long xl = left->min, xu = left->max;
  if (xl > 0 || xu < 0) {
    reduceDomainOfY(xl, xu, yl, yu, a, b);
    reduceDomainOfX(yl, yu, a, b);
    return;
  }
  if (a <= 0 && 0 <= b) {
    reduceDomainOfX(yl, yu, a, b);
    return;
  }
  bool positive = (a > 0 && yl > 0) || (b < 0 && yu < 0);
  if (positive) {
    if (xu == 0) fail();
    xl = 1;
  } else {
    if (xl == 0) fail();
    xu = -1;
  }
  reduceDomainOfY(xl, xu, yl, yu, a, b);
  reduceDomainOfX(yl, yu, a, b);
}

void QorEvalIntDivI::setRangeInternalWhenSignYIsNOTKnown(long a, long b) {
  left->refresh();
  right->refresh();
  long xl = left->min, xu = left->max, yl = right->min, yu = right->max;
  if (yl >= 0 || yu <= 0) throw QorWrongUsage("QorEvalIntDivI::setRangeInternalWhenSignYIsNOTKnown", 0);
  long N = yl, P = yu;
  if (xl > 0 || xu < 0) {
    reduceDomainOfY(xl, xu, yl, yu, a, b);
  } else if (a > 0) {
    right->setRange(Max2(yl, -QorDownDiv(-xl, a)), Min2(yu, QorDownDiv(xu, a)));
    N = right->getMin();
    P = right->getMax();
  } else if (b < 0) {
    right->setRange(Max2(yl, -QorDownDiv(xu, -b)), Min2(yu, QorDownDiv(-xl, -b)));
    N = right->getMin();
    P = right->getMax();
  }
  bool hasPos = P > 0, hasNeg = N < 0;
  long upPos, loPos, loNeg, upNeg;
  if (b >= 0)
    upPos = !hasPos ? -1 : (xu / P > b ? SatMul(P, b) + P - 1 : IntMax);
  else
    upPos = b;
  if (a <= 0)
    loPos = !hasPos ? 1 : (xl / P < a ? SatMul(a, P) - P + 1 : IntMin);
  else
    loPos = a;
  if (b >= 0)
    loNeg = !hasNeg ? 1 : (xl / N > b ? SatMul(b, N) + N + 1 : IntMin);
  else
    loNeg = -b;
  if (a <= 0)
    upNeg = !hasNeg ? -1 : (xu / N < a ? SatMul(a, N) - N - 1 : IntMax);
  else
    upNeg = -a;
  left->setRange(Min2(loPos, loNeg), Max2(upPos, upNeg));
}

// --- x mod y ---

namespace {
// Range of x rem m for one divisor value m != 0.
void ModuloComputeRange(QorEvalIntExprI* x, long m, long& lo, long& hi) {
  x->refresh();
  long xl = x->min, xu = x->max;
  long am = m < 0 ? -m : m;
  if (xu - xl < am) {
    long r1 = xl % m, r2 = xu % m;
    if (r1 <= r2) {
      lo = r1;
      hi = r2;
      return;
    }
  }
  // Truncating remainder: sign of x, magnitude below |m| and at most |x|.
  lo = xl < 0 ? Max2(xl, -(am - 1)) : 0;
  hi = xu > 0 ? Min2(xu, am - 1) : 0;
}
}  // namespace

void QorEvalIntModuloI::computeRange() {
  if (right->isBound()) {
    right->refresh();
    long m = right->min;
    if (m == 0) {
      QorExtractableI* divisor = right->getExtractable();
      QorKalObject v1 = divisor ? QorKalObject(QorExtractable(divisor)) : QorKalObject(0L);
      propagateIncorrectExpression(QorInvalidModByZero, extractable, v1, QorKalObject(0L));
    }
    long lo, hi;
    ModuloComputeRange(left, m, lo, hi);
    min = lo;
    max = hi;
    return;
  }
  // Several divisors: |x rem y| < max |y| and |x rem y| <= |x|.
  right->refresh();
  left->refresh();
  long am = Max2(right->min < 0 ? -right->min : right->min, right->max < 0 ? -right->max : right->max);
  long xl = left->min, xu = left->max;
  min = xl < 0 ? Max2(xl, -(am - 1)) : 0;
  max = xu > 0 ? Min2(xu, am - 1) : 0;
}

void QorEvalIntModuloI::setRangeInternal(long a, long b) {
  if (!left->isBound() || !right->isBound()) return;
  long m = right->getMin();
  if (m == 0) fail();
  long v = left->getMin() % m;
  if (v < a || v > b) fail();
}
