// Ranges whose bounds are expressions, lb <= expr <= ub, valued per
// instantiation: the numeric bounds start unbounded and are filled in from
// the bound expressions by the model evaluator.
#pragma once

#include "modelling/constraints/range.h"

class QorModelEvaluatorI;

class QorRangeWithExprBoundsI : public QorRangeI {
  QOR_RTTI_DECL(QorRangeWithExprBoundsI, QorRangeI)
  QOR_CP_HOOKS_DECL(QorRangeWithExprBoundsI)
 public:
  // One use of each bound expression taken.
  QorRangeWithExprBoundsI(QorEnvI* env, QorNumExprI* lowerExpr, QorNumExprI* expr, QorNumExprI* upperExpr,
                          const char* name = nullptr);
  ~QorRangeWithExprBoundsI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  // Bounds from the bound expressions' values in the evaluator's current
  // bindings; false, with nothing changed, when either is not fixed.
  bool updateBounds(QorModelEvaluatorI* evaluator);

  QorNumExprI* getLowerExpr() const { return _lowerExpr; }
  QorNumExprI* getUpperExpr() const { return _upperExpr; }
  // The constrained expression as given (the base keeps its linear form).
  QorNumExprI* getBoundedExpr() const { return _boundedExpr; }

 private:
  QorNumExprI* _lowerExpr;
  QorNumExprI* _upperExpr;
  QorNumExprI* _boundedExpr;
};
