// The operators that receive, per instantiation of a comprehension, the body
// copied through the expander: into a target model, into a list of
// constraints, or folded into an accumulated expression.
#pragma once

#include "language/evaluator/homomorphism.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/extractable_array.h"

class QorAdvExpanderI;
class QorModelI;
class QorIntExpr;
class QorNumExpr;

// Base of the five: counts instances against the expander's instance limit.
class QorExpanderOperatorI : public QorEvalHomomorphismOperatorI {
 public:
  explicit QorExpanderOperatorI(QorAdvExpanderI* expander);
  bool isStopRequested() const;
  QorAdvExpanderI* expander;
  long count;
};

class QorExpanderForAllToModelOperatorI : public QorExpanderOperatorI {
 public:
  QorExpanderForAllToModelOperatorI(QorAdvExpanderI* expander, QorModelI* model)
      : QorExpanderOperatorI(expander), model(model) {}
  void initialize() override { count = 0; }
  void apply(void* instance, const QorExtractableI* body, const QorExtractableI* owner) override;
  void applyAnd(void* instance, const QorExtractableI* body, const QorExtractableI* owner);
  QorModelI* model;
};

// Collects one constraint per instance (foralls and and/or aggregates).
class QorExpanderForAllToAndOperatorI : public QorExpanderOperatorI {
 public:
  explicit QorExpanderForAllToAndOperatorI(QorAdvExpanderI* expander) : QorExpanderOperatorI(expander), level(0) {}
  void initialize() override;
  void terminate() override;
  void apply(void* instance, const QorExtractableI* body, const QorExtractableI* owner) override;
  long level;
  QorExtractableArray instances;
};

class QorExpanderAggregateConstraintOperatorI : public QorExpanderForAllToAndOperatorI {
 public:
  using QorExpanderForAllToAndOperatorI::QorExpanderForAllToAndOperatorI;
};

// Folds the instances of an integer aggregate (0 sum, 1 product, 2 min, 3 max).
class QorExpanderIntExprOperatorI : public QorExpanderOperatorI {
 public:
  QorExpanderIntExprOperatorI(QorAdvExpanderI* expander, long code, QorIntExpr* accumulator);
  void initialize() override;
  void terminate() override;
  void apply(void* instance, const QorExtractableI* body, const QorExtractableI* owner) override;
  long code;
  long level;
  // The caller's handle: a sum may give it a new node.
  QorIntExpr* accumulator;
  QorIntExprArray terms;
};

class QorExpanderNumExprOperatorI : public QorExpanderOperatorI {
 public:
  QorExpanderNumExprOperatorI(QorAdvExpanderI* expander, long code, QorNumExpr* accumulator);
  void initialize() override;
  void terminate() override;
  void apply(void* instance, const QorExtractableI* body, const QorExtractableI* owner) override;
  long code;
  long level;
  QorNumExpr* accumulator;
  QorNumExprArray terms;
};
