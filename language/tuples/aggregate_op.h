// The fold run by an aggregate expression's eval over the instantiations of
// its comprehension.
#pragma once

#include "language/evaluator/homomorphism.h"
#include "language/tuples/aggregate.h"

class QorEvalAggregateOp : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalAggregateOp(QorAlgorithmI* algorithm, QorAggregateOperator op)
      : QorEvalHomomorphismOperatorI(algorithm), op(op), accumulator(0.0) {}
  // The start value of the operator; Or and And leave the accumulator alone.
  void initialize() override;
  void terminate() override {}
  // Folds the body's value under the algorithm into the accumulator.
  void apply(void* data, const QorExtractableI* body, const QorExtractableI* owner) override;

  QorAggregateOperator op;
  double accumulator;
};

// The fold of body over the comprehension of aggregate, under algorithm.
double QorEvalAggregate(const QorExtractableI* aggregate, QorAlgorithmI* algorithm, QorAggregateOperator op);
