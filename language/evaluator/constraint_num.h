// Comparison constraints over numeric nodes (float or integer operands):
// ranges, equality, difference, orderings and membership in a value array.
#pragma once

#include "language/evaluator/adv_evaluator.h"
#include "modelling/env/arrays.h"

class QorEvalNumUnaryCtI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalNumUnaryCtI, QorEvalConstraintI)
 public:
  QorEvalNumUnaryCtI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x)
      : QorEvalConstraintI(evaluator, extractable), x(x) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalNumExprI* x;
};

class QorEvalNumBinaryCtI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalNumBinaryCtI, QorEvalConstraintI)
 public:
  QorEvalNumBinaryCtI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x,
                      QorEvalNumExprI* y)
      : QorEvalConstraintI(evaluator, extractable), x(x), y(y) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalNumExprI* x;
  QorEvalNumExprI* y;
};

// lb <= x <= ub with constant bounds.
class QorEvalFloatRangeI : public QorEvalNumUnaryCtI {
  QOR_RTTI_DECL(QorEvalFloatRangeI, QorEvalNumUnaryCtI)
 public:
  QorEvalFloatRangeI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x, double lb,
                     double ub)
      : QorEvalNumUnaryCtI(evaluator, extractable, x), lb(lb), ub(ub) {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
  double lb;
  double ub;
};

// x is one of the values.
class QorEvalNumArrayMemberI : public QorEvalNumUnaryCtI {
  QOR_RTTI_DECL(QorEvalNumArrayMemberI, QorEvalNumUnaryCtI)
 public:
  QorEvalNumArrayMemberI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x,
                         QorNumArray values)
      : QorEvalNumUnaryCtI(evaluator, extractable, x), values(values) {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
  QorNumArray values;
};

// x is none of the values.
class QorEvalNumArrayNotMemberI : public QorEvalNumUnaryCtI {
  QOR_RTTI_DECL(QorEvalNumArrayNotMemberI, QorEvalNumUnaryCtI)
 public:
  QorEvalNumArrayNotMemberI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x,
                            QorNumArray values)
      : QorEvalNumUnaryCtI(evaluator, extractable, x), values(values) {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
  QorNumArray values;
};

#define QOR_EVAL_NUM_BINARY_CT(X, EXTRA)                                                              \
  class X : public QorEvalNumBinaryCtI {                                                              \
    QOR_RTTI_DECL(X, QorEvalNumBinaryCtI)                                                             \
   public:                                                                                            \
    X(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x,             \
      QorEvalNumExprI* y)                                                                             \
        : QorEvalNumBinaryCtI(evaluator, extractable, x, y) {}                                        \
    void computeRange() override;                                                                     \
    QorEvalConstraintI* makeOpposite() override;                                                      \
    void propagate() override;                                                                        \
    EXTRA                                                                                             \
  };

QOR_EVAL_NUM_BINARY_CT(QorEvalNumEqI, void normalize(QorEvalNormalizer& normalizer) override;)
QOR_EVAL_NUM_BINARY_CT(QorEvalNumNeqI, )
QOR_EVAL_NUM_BINARY_CT(QorEvalNumLTI, )
QOR_EVAL_NUM_BINARY_CT(QorEvalNumGTI, )
QOR_EVAL_NUM_BINARY_CT(QorEvalNumLeI, void normalize(QorEvalNormalizer& normalizer) override;)
QOR_EVAL_NUM_BINARY_CT(QorEvalNumGeI, void normalize(QorEvalNormalizer& normalizer) override;)

#undef QOR_EVAL_NUM_BINARY_CT

// L <= X <= U with expression bounds; only X is narrowed.
class QorEvalNumRangeWithExprBoundsI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalNumRangeWithExprBoundsI, QorEvalConstraintI)
 public:
  QorEvalNumRangeWithExprBoundsI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                                 QorEvalNumExprI* lower, QorEvalNumExprI* ranged, QorEvalNumExprI* upper)
      : QorEvalConstraintI(evaluator, extractable), lower(lower), ranged(ranged), upper(upper) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void propagate() override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalNumExprI* lower;
  QorEvalNumExprI* ranged;
  QorEvalNumExprI* upper;
};
