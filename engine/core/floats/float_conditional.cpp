#include "engine/core/floats/int_float.h"

#include "engine/core/arith/int_sums.h"
#include "engine/core/farith/float_ops.h"

// b the truth value of c (built once per product): (1 - b) * y + b * x.
QacZTRFloatExp QacConditional(QacZTRConstraint c, QacZTRFloatExp x, QacZTRFloatExp y) {
  return (1L - QacZTRIntExp(c)) * y + QacZTRIntExp(c) * x;
}

QacZTRFloatExp QacConditional(QacZTRConstraint c, QacZTRFloatExp x, double y) {
  return (1L - QacZTRIntExp(c)) * y + QacZTRIntExp(c) * x;
}

QacZTRFloatExp QacConditional(QacZTRConstraint c, double x, QacZTRFloatExp y) {
  return (1L - QacZTRIntExp(c)) * y + QacZTRIntExp(c) * x;
}

QacZTRFloatExp QacConditional(QacZTRConstraint c, double x, double y) {
  return (1L - QacZTRIntExp(c)) * y + QacZTRIntExp(c) * x;
}
