#include "language/evaluator/func_nodes.h"

#include <cmath>

#include "language/evaluator/normalizer.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/lin_term.h"

namespace {

constexpr double kIntMax = 9007199254740991.0;

// A bound operand's value must lie in [lo, hi]; an unbound one is left alone.
void checkBound(QorEvalExprI* node, QorEvalNumExprI* operand, double value, double lo, double hi) {
  if (!operand->isBound()) return;
  if (!(lo <= value && value <= hi)) node->fail();
}

double fractOf(double v) { return v >= 0 ? v - std::floor(v) : std::ceil(v) - v; }
double distOf(double v) { return std::fabs(QorRound(v) - v); }

// Monotone functions: the range of the images of the two ends.
template <class F>
void monotone(double& lb, double& ub, double l, double u, F f) {
  double a = f(l), b = f(u);
  if (a < b) {
    lb = a;
    ub = b;
  } else {
    lb = b;
    ub = a;
  }
}

}  // namespace

// ---- square

void QorEvalFloatSquareI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  ub = l * l >= u * u ? l * l : u * u;
  lb = l >= 0 ? l * l : (u <= 0 ? u * u : 0.0);
}
void QorEvalFloatSquareI::setRangeInternal(double lo, double hi) {
  double v = operand->isBound() ? operand->getLB() : 0;
  checkBound(this, operand, v * v, lo, hi);
}

// ---- absolute value

void QorEvalFloatAbsI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  if (l >= 0) {
    lb = l;
    ub = u;
  } else if (u <= 0) {
    lb = -u;
    ub = -l;
  } else {
    lb = 0;
    ub = u < -l ? -l : u;
  }
}
void QorEvalFloatAbsI::setRangeInternal(double, double hi) { operand->setRange(-hi, hi); }

// ---- logarithm and exponential

void QorEvalFloatLogI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  lb = l <= 0 ? -INFINITY : std::log(l);
  if (u < 0)
    propagateIncorrectExpression(QorInvalidLogOfNeg, extractable, QorKalObject(QorExtractable(operand->getExtractable())),
                                 QorKalObject(l));
  if (u >= 0) ub = std::log(u);  // -inf at 0
}
void QorEvalFloatLogI::setRangeInternal(double lo, double hi) { operand->setRange(std::exp(lo), std::exp(hi)); }

void QorEvalFloatExponentI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  lb = std::exp(l);
  ub = std::exp(u);
}
void QorEvalFloatExponentI::setRangeInternal(double lo, double hi) {
  if (hi <= 0) fail();
  operand->setRange(lo <= 0 ? -INFINITY : std::log(lo), std::log(hi));
}

// ---- roundings

#define QOR_EVAL_ROUNDING(X, F)                                                   \
  void X::computeRange() {                                                        \
    double l = operand->getLB(), u = operand->getUB();                            \
    monotone(lb, ub, l, u, [](double v) { return F; });                           \
  }                                                                               \
  void X::setRangeInternal(double lo, double hi) {                                \
    if (!operand->isBound()) return;                                              \
    double v = operand->getLB();                                                  \
    checkBound(this, operand, F, lo, hi);                                         \
  }

QOR_EVAL_ROUNDING(QorEvalFloatCeilI, std::ceil(v))
QOR_EVAL_ROUNDING(QorEvalFloatFloorI, std::floor(v))
QOR_EVAL_ROUNDING(QorEvalFloatRoundI, QorKalRound(v))
QOR_EVAL_ROUNDING(QorEvalFloatTruncI, (double)QorTrunc(v))
#undef QOR_EVAL_ROUNDING

void QorEvalFloatFractI::computeRange() {
  if (!operand->isBound()) {
    lb = -INFINITY;
    ub = INFINITY;
    return;
  }
  lb = ub = fractOf(operand->getLB());
}
void QorEvalFloatFractI::setRangeInternal(double lo, double hi) {
  if (!operand->isBound()) return;
  checkBound(this, operand, fractOf(operand->getLB()), lo, hi);
}

// An unbound operand: from 0 when the range holds a whole number, else from the
// nearer end's distance; up to one half when it holds a half, else to the
// farther end's distance.
void QorEvalDistToIntI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  if (l == u) {
    lb = ub = distOf(l);
    return;
  }
  double dl = distOf(l), du = distOf(u);
  lb = QorTrunc(l) == QorTrunc(u) && std::floor(l) == std::floor(u) ? (dl < du ? dl : du) : 0.0;
  ub = std::ceil(l - 0.5) + 0.5 <= u ? 0.5 : (dl > du ? dl : du);
  if (lb > ub) lb = 0;
}
void QorEvalDistToIntI::setRangeInternal(double lo, double hi) {
  if (!operand->isBound()) return;
  checkBound(this, operand, distOf(operand->getLB()), lo, hi);
}

// ---- trigonometric functions

double QorEvalFloatTrigI::apply(double v) const {
  switch (kind) {
    case SIN: return std::sin(v);
    case COS: return std::cos(v);
    case TAN: return std::tan(v);
    case ASIN: return std::asin(v);
    case ACOS: return std::acos(v);
    case ATAN: return std::atan(v);
  }
  return NAN;
}

void QorEvalFloatTrigI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  if (l == u) {
    lb = ub = apply(l);
    return;
  }
  switch (kind) {
    case SIN:
    case COS:
      lb = -1;
      ub = 1;
      break;
    case TAN:
      lb = -INFINITY;
      ub = INFINITY;
      break;
    case ASIN:
    case ATAN:
      lb = apply(l < -1 && kind == ASIN ? -1 : l);
      ub = apply(u > 1 && kind == ASIN ? 1 : u);
      break;
    case ACOS:
      lb = apply(u > 1 ? 1 : u);
      ub = apply(l < -1 ? -1 : l);
      break;
  }
}
void QorEvalFloatTrigI::setRangeInternal(double lo, double hi) {
  if (!operand->isBound()) return;
  checkBound(this, operand, apply(operand->getLB()), lo, hi);
}

// ---- exact conversion to an integer

QorEvalFloatToIntI::QorEvalFloatToIntI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* x)
    : QorEvalIntExprI(ev, e), operand(x) {
  operand->addObserver(this);
}
void QorEvalFloatToIntI::normalize(QorEvalNormalizer& normalizer) { operand->normalize(normalizer); }
void QorEvalFloatToIntI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, operand);
}
void QorEvalFloatToIntI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  if (l < -kIntMax || u > kIntMax) throw QorAdvModelEvaluator::Overflow();
  if (!QorNumIsInteger(l) || !QorNumIsInteger(u)) throw QorBadConversion();
  min = (long)(l < u ? l : u);
  max = (long)(l < u ? u : l);
}
void QorEvalFloatToIntI::setRangeInternal(long lo, long hi) {
  if (!operand->isBound()) return;
  double v = operand->getLB();
  if (v < (double)lo || v > (double)hi) fail();
}

// ---- sign

QorEvalIntSgnI::QorEvalIntSgnI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* x)
    : QorEvalIntExprI(ev, e, -1, 1), operand(x) {
  operand->addObserver(this);
}
void QorEvalIntSgnI::normalize(QorEvalNormalizer& normalizer) { operand->normalize(normalizer); }
void QorEvalIntSgnI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, operand);
}
void QorEvalIntSgnI::computeRange() {
  double l = operand->getLB(), u = operand->getUB();
  auto sgn = [](double v) -> long { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  if (std::isnan(l) || std::isnan(u)) {
    min = max = 0;
    return;
  }
  min = sgn(l);
  max = sgn(u);
}
void QorEvalIntSgnI::setRangeInternal(long lo, long hi) {
  if (lo > 0) operand->setLB(0);
  if (hi < 0) operand->setUB(0);
  if (operand->isBound()) {
    double v = operand->getLB();
    long s = v > 0 ? 1 : (v < 0 ? -1 : 0);
    if (s < lo || s > hi) fail();
  }
}
