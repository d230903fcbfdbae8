// x ^ y over numeric nodes.
// TEMPORARY home: this node belongs with the float operator nodes of the
// evaluator and moves there once the unary and power family is built.
#pragma once

#include "language/evaluator/float_nodes.h"

class QorEvalFloatPowerI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatPowerI, QorEvalFloatBinaryExprI)
 public:
  using QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI;
  // The value once both operands are bound; the whole line before.
  void computeRange() override;
  // Fails when the bound value lies outside [lo, hi]; else keeps the range.
  void setRangeInternal(double lo, double hi) override;
  bool hasSubstitutionAsNum() override { return isBound(); }

 private:
  double value();
};
