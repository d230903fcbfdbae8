// Forall and aggregate nodes: ranges, narrowing and the compute and modify
// operators they run over their comprehension.
#pragma once

#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/homomorphism.h"

// Least minimum and maximum of the instantiated bodies of a forall.
class QorForAllComputeRangeOp : public QorEvalHomomorphismOperatorI {
 public:
  QorForAllComputeRangeOp(QorAlgorithmI* algorithm, const QorExtractableI* forall)
      : QorEvalHomomorphismOperatorI(algorithm), leastMin(1), leastMax(0), forall(forall) {}
  void initialize() override;
  void apply(void* data, const QorExtractableI* body, const QorExtractableI* owner) override;
  long leastMin;
  long leastMax;
  const QorExtractableI* forall;
};

// Built by the extractors from the comprehension's node and the body's node.
class QorEvalForallI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalForallI, QorEvalConstraintI)
 public:
  QorEvalForallI(QorAdvModelEvaluatorI* evaluator, QorEvalComprehensionNodeI* comprehension,
                 QorEvalIntExprI* body, QorExtractableI* forall, const QorExtractableI* bodyObject = nullptr);
  void computeRange() override;
  void propagate() override {}
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  // Merges a forall directly in the body into this one's comprehension (one
  // level per call); the inner generators become the innermost loops.
  void mergeNested();
  void normalize(QorEvalNormalizer& normalizer) override { engine.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, &engine);
  }

  QorEvalHomomorphismI engine;
  QorEvalIntExprI* bodyNode;
  QorForAllComputeRangeOp* rangeOp;
};

class QorEvalIntAggregateExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntAggregateExprI, QorEvalIntExprI)
 public:
  QorEvalIntAggregateExprI(QorAdvModelEvaluatorI* evaluator, QorEvalComprehensionNodeI* comprehension,
                           QorEvalIntExprI* body, QorExtractableI* aggregate, long kind,
                           const QorExtractableI* bodyObject = nullptr);
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  // Merges directly nested aggregates of the same kind, all levels.
  void mergeNested();
  bool hasSubstitutionExpr(long) const override { return kind >= 0 && kind <= 3; }
  // The ground modelling expression: a sum, product, minimum or maximum of
  // the bodies' values or ground expressions.
  QorIntExprI* getSubstitutionAsIntExpr() const override;
  void normalize(QorEvalNormalizer& normalizer) override { engine.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, &engine);
  }

  QorEvalHomomorphismI engine;
  QorEvalIntExprI* bodyNode;
  long kind;
  QorEvalHomomorphismOperatorI* rangeOp;

 private:
  void runOrThrow(QorEvalHomomorphismOperatorI* op);
};

class QorEvalNumAggregateExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalNumAggregateExprI, QorEvalFloatExprI)
 public:
  QorEvalNumAggregateExprI(QorAdvModelEvaluatorI* evaluator, QorEvalComprehensionNodeI* comprehension,
                           QorEvalNumExprI* body, QorExtractableI* aggregate, long kind,
                           const QorExtractableI* bodyObject = nullptr);
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void mergeNested();
  bool hasSubstitutionExpr(long) const override { return kind >= 0 && kind <= 3; }
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  void normalize(QorEvalNormalizer& normalizer) override { engine.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, &engine);
  }

  QorEvalHomomorphismI engine;
  QorEvalNumExprI* bodyNode;
  long kind;
  QorEvalHomomorphismOperatorI* rangeOp;

 private:
  void runOrThrow(QorEvalHomomorphismOperatorI* op);
};
