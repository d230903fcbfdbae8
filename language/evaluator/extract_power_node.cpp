#include "language/evaluator/extract_power_node.h"

#include <cmath>
#include <limits>

double QorEvalFloatPowerI::value() {
  double base = left->getLB(), exponent = right->getLB();
  double v = std::pow(base, exponent);
  // A negative number to a fractional power has no real value.
  if (std::isnan(v)) propagateIncorrectExpression(QorInvalidPowOfNeg, extractable, QorKalObject(base), QorKalObject(exponent));
  return v;
}

void QorEvalFloatPowerI::computeRange() {
  if (left->isBound() && right->isBound()) {
    lb = ub = value();
    return;
  }
  lb = -std::numeric_limits<double>::infinity();
  ub = std::numeric_limits<double>::infinity();
}

void QorEvalFloatPowerI::setRangeInternal(double lo, double hi) {
  if (left->isBound() && right->isBound()) {
    double v = value();
    if (v < lo || v > hi) fail();
    lb = ub = v;
    return;
  }
  lb = lo;
  ub = hi;
}
