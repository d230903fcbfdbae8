#include "language/evaluator/float_arith.h"

#include <cmath>

#include "modelling/env/env.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable.h"

namespace {
// A bound product; 0 x inf counts as 0, the limit that keeps the interval tight and sound.
inline double BoundTimes(double a, double b) {
  double p = a * b;
  return std::isnan(p) ? 0.0 : p;
}
inline double Max(double a, double b) { return a > b ? a : b; }
inline double Min(double a, double b) { return a < b ? a : b; }
}  // namespace

// --- x * y ---

void QorEvalFloatTimesI::computeRange() {
  lb = -INFINITY;
  ub = INFINITY;
  double xl = left->getLB(), yl = right->getLB(), xu = left->getUB(), yu = right->getUB();
  double p1 = BoundTimes(xl, yl), p4 = BoundTimes(xu, yu), p2 = BoundTimes(xl, yu), p3 = BoundTimes(yl, xu);
  double l = p1, u = p1;
  for (double p : {p2, p3, p4}) {
    if (p < l) l = p;
    if (p > u) u = p;
  }
  lb = l;
  ub = u;
}

void QorEvalFloatTimesI::setRangeInternal(double lo, double hi) {
  double xl = left->getLB(), xu = left->getUB(), yl = right->getLB(), yu = right->getUB();
  if (lo == 0 && hi == 0) {
    if (yl > 0 || yu < 0) left->setRange(0, 0);
    if (xl > 0 || xu < 0) right->setRange(0, 0);
    return;
  }
  left->setRange(newMin(yl, yu, lo, hi), newMax(yl, yu, lo, hi));
  right->setRange(newMin(xl, xu, lo, hi), newMax(xl, xu, lo, hi));
}

double QorEvalFloatTimesI::newMin(double a, double b, double c, double d) {
  if (c > 0) return minPosPos(a, b, c, d);
  if (d < 0) return minPosPos(-b, -a, -d, -c);
  if (a > 0) return c / a;
  if (b < 0) return d / b;
  return -INFINITY;
}

double QorEvalFloatTimesI::newMax(double a, double b, double c, double d) {
  if (c > 0) return maxPosPos(a, b, c, d);
  if (d < 0) return maxPosPos(-b, -a, -d, -c);
  if (b < 0) return c / b;
  if (a > 0) return d / a;
  return INFINITY;
}

// When the other factor's range holds or touches zero, a factor close to zero
// allows any magnitude: the bound stays open.
double QorEvalFloatTimesI::minPosPos(double a, double b, double c, double d) {
  if (c <= 0 || d <= 0) throw QorWrongUsage("QorEvalFloatTimesI::minPosPos", 0);
  if (a == 0 && b == 0) fail();
  if (a > 0) return c / b;
  if (b < 0) return d / b;
  return -INFINITY;
}

double QorEvalFloatTimesI::maxPosPos(double a, double b, double c, double d) {
  if (c <= 0 || d <= 0) throw QorWrongUsage("QorEvalFloatTimesI::maxPosPos", 0);
  if (a == 0 && b == 0) fail();
  if (a > 0) return d / a;
  if (b < 0) return c / a;
  return INFINITY;
}

bool QorEvalFloatTimesI::hasSubstitutionExpr(long flag) const {
  if (flag == 0) return false;
  if (!left->hasSubstitutionAsNum() && !left->hasSubstitutionExpr(flag)) return false;
  if (!right->hasSubstitutionAsNum() && !right->hasSubstitutionExpr(flag)) return false;
  return true;
}

QorNumExprI* QorEvalFloatTimesI::getSubstitutionAsNumExpr() const {
  bool xe = left->hasSubstitutionExpr(1), ye = right->hasSubstitutionExpr(1);
  if (xe) {
    QorNumExprArg x(left->getSubstitutionAsNumExpr());
    if (ye) return (x * QorNumExprArg(right->getSubstitutionAsNumExpr())).getImpl();
    return (x * right->getSubstitutionAsNum()).getImpl();
  }
  if (ye) return (left->getSubstitutionAsNum() * QorNumExprArg(right->getSubstitutionAsNumExpr())).getImpl();
  QorEnvI* env = extractable ? extractable->getEnv() : evaluator->getEnv();
  QorNumExpr c(QorEnv(env), left->getSubstitutionAsNum() * right->getSubstitutionAsNum());
  QorNumExprI* node = c.getImpl();
  node->decrExprUsed();
  return node;
}

// --- x / y ---

void QorEvalFloatDivI::computeRange() {
  double xl = left->getLB(), yl = right->getLB(), xu = left->getUB(), yu = right->getUB();
  if (yl <= 0 && 0 <= yu) {
    lb = -INFINITY;
    ub = INFINITY;
    if (right->isBound()) {
      if (left->getLB() > 0) {
        lb = INFINITY;
      } else if (left->getUB() < 0) {
        ub = -INFINITY;
      } else if (left->isBound()) {
        QorExtractableI* divisor = right->getExtractable();
        QorKalObject v1 = divisor ? QorKalObject(QorExtractable(divisor)) : QorKalObject(0.0);
        propagateIncorrectExpression(QorInvalidDivByZero, extractable, v1, QorKalObject(0.0));
      }
    }
    return;
  }
  if (yl > 0) {
    ub = xu >= 0 ? xu / yl : xu / yu;
    lb = xl <= 0 ? xl / yl : xl / yu;
  } else {
    lb = xu >= 0 ? xu / yu : xu / yl;
    ub = xl <= 0 ? xl / yu : xl / yl;
  }
}

void QorEvalFloatDivI::setRangeInternal(double lo, double hi) {
  double yl = right->getLB(), yu = right->getUB();
  if (yl >= 0 || yu <= 0) setRangeInternalWhenSignYIsKnown(lo, hi);
}

void QorEvalFloatDivI::setRangeInternalWhenSignYIsKnown(double lo, double hi) {
  double xl = left->getLB(), xu = left->getUB(), yl = right->getLB(), yu = right->getUB();
  if (xl > 0 || xu < 0) reduceDomainOfY(xl, xu, yl, yu, lo, hi);
  reduceDomainOfX(yl, yu, lo, hi);
}

void QorEvalFloatDivI::reduceDomainOfY(double a, double b, double c, double d, double e, double f) {
  if (b < 0) {
    double t = a;
    a = -b;
    b = -t;
    t = e;
    e = -f;
    f = -t;
  }
  if (e > 0)
    right->setRange(Max(c, a / f), Min(d, b / e));
  else if (f >= 0)
    right->setRange(c, d);
  else
    right->setRange(Max(c, b / f), Min(d, a / e));
}

void QorEvalFloatDivI::reduceDomainOfX(double a, double b, double c, double d) {
  if (b < 0) {
    double t = a;
    a = -b;
    b = -t;
    t = c;
    c = -d;
    d = -t;
  }
  if (a < 0 || b < 0) throw QorWrongUsage("QorEvalFloatDivI::reduceDomainOfX", 0);
  double m, M;
  if (d <= 0) {
    m = BoundTimes(b, c);
    M = BoundTimes(a, d);
  } else if (c >= 0) {
    m = BoundTimes(a, c);
    M = BoundTimes(b, d);
  } else {
    m = BoundTimes(b, c);
    M = BoundTimes(b, d);
  }
  double xl = left->getLB(), xu = left->getUB();
  left->setRange(Max(xl, m), Min(xu, M));
}

// --- min(x, y), max(x, y) ---

void QorEvalFloatMinI::computeRange() {
  double xl = left->getLB(), yl = right->getLB();
  double xu = left->getUB(), yu = right->getUB();
  lb = Min(xl, yl);
  ub = Min(xu, yu);
}

void QorEvalFloatMinI::setRangeInternal(double lo, double hi) {
  double xl = left->getLB(), yu = right->getUB();
  if (xl > hi || xl > yu) {
    right->setRange(lo, hi);
    return;
  }
  double xu = left->getUB(), yl = right->getLB();
  if (hi < yl || xu < yl) {
    left->setRange(lo, hi);
    return;
  }
  left->setLB(lo);
  right->setLB(lo);
}

void QorEvalFloatMaxI::computeRange() {
  double xl = left->getLB(), yl = right->getLB();
  double xu = left->getUB(), yu = right->getUB();
  lb = Max(xl, yl);
  ub = Max(xu, yu);
}

void QorEvalFloatMaxI::setRangeInternal(double lo, double hi) {
  double xu = left->getUB(), yl = right->getLB();
  if (xu < lo || xu < yl) {
    right->setRange(lo, hi);
    return;
  }
  double xl = left->getLB(), yu = right->getUB();
  if (lo > yu || xl > yu) {
    left->setRange(lo, hi);
    return;
  }
  left->setUB(hi);
  right->setUB(hi);
}

// --- minimum and maximum over an array ---

void QorEvalFloatMinArrayI::computeRange() {
  if (count < 1) {
    lb = ub = -INFINITY;
    return;
  }
  double l = operands[0]->getLB(), u = operands[0]->getUB();
  for (long i = 1; i < count; ++i) {
    double a = operands[i]->getLB(), b = operands[i]->getUB();
    if (a < l) l = a;
    if (b < u) u = b;
  }
  lb = l;
  ub = u;
}

void QorEvalFloatMinArrayI::setRangeInternal(double lo, double hi) {
  if (count < 1) return;
  if (!(lo <= hi)) throw QorWrongUsage("QorEvalFloatMinArrayI::setRangeInternal", 0);
  refresh();
  double l = lb, u = ub;
  if (hi < l || lo > u) fail();
  if (lo <= l) {
    if (hi < u) setArrayMinMax(hi);
    return;
  }
  if (hi >= u) {
    setArrayMinMin(lo);
    return;
  }
  long candidates = 0;
  QorEvalNumExprI* last = nullptr;
  for (long i = 0; i < count; ++i) {
    QorEvalNumExprI* op = operands[i];
    double a = op->getLB();
    if (a > hi) continue;
    ++candidates;
    last = op;
    if (a < lo) op->setLB(lo);
  }
  if (candidates == 0) throw QorWrongUsage("QorEvalFloatMinArrayI::setRangeInternal", 0);
  if (candidates == 1) last->setUB(hi);
}

void QorEvalFloatMinArrayI::setArrayMinMin(double v) {
  for (long i = 0; i < count; ++i) operands[i]->setLB(v);
}

void QorEvalFloatMinArrayI::setArrayMinMax(double v) {
  QorEvalNumExprI* only = nullptr;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->getLB() > v) continue;
    if (only) return;
    only = operands[i];
  }
  if (only) only->setUB(v);
}

void QorEvalFloatMaxArrayI::computeRange() {
  if (count < 1) {
    lb = ub = -INFINITY;
    return;
  }
  double l = operands[0]->getLB(), u = operands[0]->getUB();
  for (long i = 1; i < count; ++i) {
    double a = operands[i]->getLB(), b = operands[i]->getUB();
    if (a > l) l = a;
    if (b > u) u = b;
  }
  lb = l;
  ub = u;
}

void QorEvalFloatMaxArrayI::setRangeInternal(double lo, double hi) {
  if (count < 1) return;
  if (!(lo <= hi)) throw QorWrongUsage("QorEvalFloatMaxArrayI::setRangeInternal", 0);
  refresh();
  double l = lb, u = ub;
  if (hi < l || lo > u) fail();
  if (lo <= l) {
    if (hi < u) setArrayMaxMax(hi);
    return;
  }
  if (hi >= u) {
    setArrayMaxMin(lo);
    return;
  }
  long candidates = 0;
  QorEvalNumExprI* last = nullptr;
  for (long i = 0; i < count; ++i) {
    QorEvalNumExprI* op = operands[i];
    double b = op->getUB();
    if (b < lo) continue;
    ++candidates;
    last = op;
    if (b > hi) op->setUB(hi);
  }
  if (candidates == 0) throw QorWrongUsage("QorEvalFloatMaxArrayI::setRangeInternal", 0);
  if (candidates == 1) last->setLB(lo);
}

void QorEvalFloatMaxArrayI::setArrayMaxMax(double v) {
  for (long i = 0; i < count; ++i) operands[i]->setUB(v);
}

void QorEvalFloatMaxArrayI::setArrayMaxMin(double v) {
  QorEvalNumExprI* only = nullptr;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->getUB() < v) continue;
    if (only) return;
    only = operands[i];
  }
  if (only) only->setLB(v);
}
