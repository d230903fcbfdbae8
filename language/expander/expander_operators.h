// The operators that receive, per instantiation of a comprehension, the body
// copied through the expander: into a target model, into a list of
// constraints, or folded into an accumulated expression.
#pragma once

#include "language/evaluator/homomorphism.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable_array.h"

class QorAdvExpanderI;
class QorModelI;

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

// Folds the instances of an aggregate expression into the caller's
// accumulator (0 sum, 1 product, 2 minimum, 3 maximum); one template for the
// integer and the float kind.
template <class Handle, class Arg, class Array, class Impl>
class QorExpanderAggregateExprOperatorI : public QorExpanderOperatorI {
 public:
  QorExpanderAggregateExprOperatorI(QorAdvExpanderI* expander, long code, Handle* accumulator);
  void initialize() override;
  void terminate() override;
  void apply(void* instance, const QorExtractableI* body, const QorExtractableI* owner) override;
  long code;
  long level;
  // The caller's handle: a sum may give it a new node.
  Handle* accumulator;
  Array terms;
};

using QorExpanderIntExprOperatorI =
    QorExpanderAggregateExprOperatorI<QorIntExpr, QorIntExprArg, QorIntExprArray, QorIntExprI>;
using QorExpanderNumExprOperatorI =
    QorExpanderAggregateExprOperatorI<QorNumExpr, QorNumExprArg, QorNumExprArray, QorNumExprI>;
