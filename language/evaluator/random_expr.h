// rand(n): an integer expression that draws a uniform integer in [0, n) from
// the object factory's generator each time it is evaluated, and its eval node.
#pragma once

#include <iosfwd>

#include "language/evaluator/eval_expr.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/expr/num_expr.h"

class QorRandomBaseI;

class QorIntRandomExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntRandomExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntRandomExprI)
 public:
  // Shares the generator; takes one use of the bound.
  QorIntRandomExprI(QorEnvI* env, QorRandomBaseI* random, QorIntExprI* bound, const char* name = nullptr);
  ~QorIntRandomExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isInteger() const override { return true; }
  // Evaluated by another algorithm: the C library's generator modulo the bound.
  double eval(QorAlgorithm alg) const override;
  QorRandomBaseI* getRandom() const { return _random; }
  QorIntExprI* getBound() const { return _bound; }

 private:
  QorRandomBaseI* _random;
  QorIntExprI* _bound;
};

// Draws again whenever the evaluator moves to another instantiation.
class QorEvalIntRandomExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntRandomExprI, QorEvalIntExprI)
 public:
  QorEvalIntRandomExprI(QorAdvModelEvaluatorI* evaluator, QorIntRandomExprI* object, QorEvalIntExprI* bound);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;

  QorEvalIntExprI* bound;
};

void QorEvalRegisterRandomExtractors(QorEvalExtractorTable& table);
