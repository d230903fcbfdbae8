// The walk of a float decision expression as a weighted sum of terms: sums
// over comprehensions are expanded instantiation by instantiation, products
// by constants are folded into the weights, anything else is one term.
#pragma once

#include "language/evaluator/homomorphism.h"
#include "modelling/env/destroyable.h"

class QorAdvModelEvaluatorI;
class QorArrayI;
class QorIntAggregateExprI;
class QorIntLinTermI;
class QorKalObject;
class QorMapIndexArray;
class QorNumAggregateExprI;
class QorNumExprI;
class QorNumLinTermI;

class QorNumExprEvalCallbackI : public QorDestroyableI {
  QOR_RTTI_DECL(QorNumExprEvalCallbackI, QorDestroyableI)
 public:
  explicit QorNumExprEvalCallbackI(QorEnvI* env);
  ~QorNumExprEvalCallbackI() override;

  // Answering false skips the expression's contents (endExpr still comes).
  virtual bool startExpr(double weight, QorNumExprI* expr) = 0;
  // Answering false skips the sum's instances (endSum still comes).
  virtual bool startSum(double weight, QorNumExprI* aggregate) = 0;
  // term is null for a constant.
  virtual void addTerm(double weight, QorNumExprI* term) = 0;
  virtual void endSum(QorNumExprI* aggregate) = 0;
  virtual void endExpr(QorNumExprI* expr) = 0;

  // Walks expr with weight 1.
  void process(QorNumExprI* expr);
  void processExpr(double weight, QorNumExprI* expr);
  void processIntLinTermI(double weight, QorIntLinTermI* term);
  void processNumLinTermI(double weight, QorNumLinTermI* term);
  void processIntAggregate(double weight, QorIntAggregateExprI* aggregate);
  void processNumAggregate(double weight, QorNumAggregateExprI* aggregate);

  // The index objects of the comprehensions being expanded, made on demand.
  QorMapIndexArray currentIndexArray();
  void updateIndexArray();
  void resetIndexArray();
  // An expression or ground tuple pattern evaluated by its environment's
  // evaluator; any other value copied.
  QorKalObject evaluate(const QorKalObject& value) const;

 protected:
  template <class Aggregate>
  void processAggregate(double weight, Aggregate* aggregate);
  void checkAbort() const;
  bool dataValueOf(QorNumExprI* factor, double& c) const;

  QorAdvModelEvaluatorI* _evaluator = nullptr;
  QorArrayI* _indexArray = nullptr;
};

// Walks the body of a sum once per instantiation of its comprehension.
class QorExprCallbackALLOperatorI : public QorEvalHomomorphismOperatorI {
 public:
  QorExprCallbackALLOperatorI(QorAdvModelEvaluatorI* evaluator, QorNumExprEvalCallbackI* walker, int kind,
                              double weight, QorNumExprI* body);
  void apply(void* data, const QorExtractableI* body, const QorExtractableI* owner) override;

  QorNumExprEvalCallbackI* walker;
  int kind;
  double weight;
  QorNumExprI* body;
};
