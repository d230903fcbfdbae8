// Eval nodes of the one-operand numeric functions: square, absolute value,
// logarithm, exponential, the roundings, distance to the nearest integer,
// exact conversion to an integer, the sign and the trigonometric functions.
#pragma once

#include "language/evaluator/float_nodes.h"
#include "language/evaluator/extract_registry.h"
#include "language/evaluator/int_nodes.h"

#define QOR_EVAL_FLOAT_UNARY(X)                                                  \
  class X : public QorEvalFloatUnaryExprI {                                      \
    QOR_RTTI_DECL(X, QorEvalFloatUnaryExprI)                                     \
   public:                                                                       \
    using QorEvalFloatUnaryExprI::QorEvalFloatUnaryExprI;                        \
    void computeRange() override;                                                \
    void setRangeInternal(double lo, double hi) override;                        \
  };

QOR_EVAL_FLOAT_UNARY(QorEvalFloatSquareI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatAbsI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatLogI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatExponentI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatCeilI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatFloorI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatRoundI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatTruncI)
QOR_EVAL_FLOAT_UNARY(QorEvalFloatFractI)
QOR_EVAL_FLOAT_UNARY(QorEvalDistToIntI)
#undef QOR_EVAL_FLOAT_UNARY

// sin, cos, tan and their inverses: the value when the operand is bound,
// else the function's own range (monotone functions map the operand's ends).
class QorEvalFloatTrigI : public QorEvalFloatUnaryExprI {
  QOR_RTTI_DECL(QorEvalFloatTrigI, QorEvalFloatUnaryExprI)
 public:
  enum Kind { SIN, COS, TAN, ASIN, ACOS, ATAN };
  QorEvalFloatTrigI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* operand,
                    Kind kind)
      : QorEvalFloatUnaryExprI(evaluator, extractable, operand), kind(kind) {}
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  double apply(double v) const;

  Kind kind;
};

// Exact conversion of a float operand to an integer.
class QorEvalFloatToIntI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalFloatToIntI, QorEvalIntExprI)
 public:
  QorEvalFloatToIntI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* operand);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;

  QorEvalNumExprI* operand;
};

// The sign of a numeric operand: -1, 0 or 1.
class QorEvalIntSgnI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntSgnI, QorEvalIntExprI)
 public:
  QorEvalIntSgnI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* operand);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;

  QorEvalNumExprI* operand;
};

// Range of an expression in the evaluator's current instance; false when the
// evaluator cannot give one.
class QorAlgorithmI;
bool QorEvalFuncRange(QorAlgorithmI* evaluator, const QorNumExprI* e, double& lb, double& ub);
// Narrows [lb, ub] to the range of an object's node in the evaluator, when it
// has a finite one.
void QorFuncEvalRangeOf(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object, double& lb, double& ub);

// Registers the extractors of the function, array and counting classes.
void QorEvalRegisterFuncExtractors(QorEvalExtractorTable& table);
