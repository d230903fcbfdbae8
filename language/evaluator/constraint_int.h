// Comparison constraints over two integer nodes: equality and difference.
#pragma once

#include "language/evaluator/adv_evaluator.h"

class QorEvalIntBinaryCtI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalIntBinaryCtI, QorEvalConstraintI)
 public:
  QorEvalIntBinaryCtI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalIntExprI* x,
                      QorEvalIntExprI* y)
      : QorEvalConstraintI(evaluator, extractable), x(x), y(y) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalIntExprI* x;
  QorEvalIntExprI* y;
};

// x == y
class QorEvalIntEqI : public QorEvalIntBinaryCtI {
  QOR_RTTI_DECL(QorEvalIntEqI, QorEvalIntBinaryCtI)
 public:
  using QorEvalIntBinaryCtI::QorEvalIntBinaryCtI;
  void normalize(QorEvalNormalizer& normalizer) override;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// x != y
class QorEvalIntNeqI : public QorEvalIntBinaryCtI {
  QOR_RTTI_DECL(QorEvalIntNeqI, QorEvalIntBinaryCtI)
 public:
  using QorEvalIntBinaryCtI::QorEvalIntBinaryCtI;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};
