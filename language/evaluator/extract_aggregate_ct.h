// The and/or of a constraint over the instantiations of a comprehension.
// TEMPORARY home: this node belongs with the logical constraint nodes of the
// evaluator and moves there once that family is completed.
#pragma once

#include "language/evaluator/homomorphism.h"

class QorAggregateConstraintI;

class QorEvalAggregateConstraintI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalAggregateConstraintI, QorEvalConstraintI)
 public:
  // The operator is read from the modelling object: 5 and, anything else or.
  QorEvalAggregateConstraintI(QorAdvModelEvaluatorI* evaluator, const QorAggregateConstraintI* object,
                              QorEvalComprehensionNodeI* comprehension, QorEvalConstraintI* body);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void propagate() override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  bool isAnd() const { return op == 5; }

  QorEvalHomomorphismI engine;
  QorEvalComprehensionNodeI* comprehension;
  QorEvalConstraintI* body;
  long op;
};
