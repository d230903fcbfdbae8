// Aggregates over comprehensions: sum, product, minimum and maximum of an
// integer or float body, and the disjunction or conjunction of constraints.
#pragma once

#include <cstdint>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/generator.h"

enum QorAggregateOperator : int32_t {
  QorAggregateSum = 0,
  QorAggregateProd = 1,
  QorAggregateMin = 2,
  QorAggregateMax = 3,
  QorAggregateOr = 4,
  QorAggregateAnd = 5
};

// "Sum", "Prod", "Min", "Max", "Or", "And"; "???" for any other code.
const char* QorPrintOperator(QorAggregateOperator op);

// Folds one value into an accumulator that starts at QorAggregateStart(op).
double QorAggregateStart(QorAggregateOperator op);
double QorAggregateCombine(QorAggregateOperator op, double accumulator, double value);

class QorIntAggregateExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntAggregateExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntAggregateExprI)
public:
  QorIntAggregateExprI(QorEnvI* env, QorComprehensionI* comprehension, QorAggregateOperator op, QorIntExprI* body);
  ~QorIntAggregateExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  bool isAggregate() const override { return true; }
  // Folded by the model evaluator's iteration over the comprehension.
  double eval(QorAlgorithm alg) const override;
  long getDefaultValue() const;
  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorAggregateOperator getOperator() const { return _op; }
  QorIntExprI* getBody() const { return _body; }

private:
  QorComprehensionI* _comprehension;
  QorAggregateOperator _op;
  QorIntExprI* _body;
};

class QorNumAggregateExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumAggregateExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumAggregateExprI)
public:
  QorNumAggregateExprI(QorEnvI* env, QorComprehensionI* comprehension, QorAggregateOperator op, QorNumExprI* body);
  ~QorNumAggregateExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  bool isAggregate() const override { return true; }
  double eval(QorAlgorithm alg) const override;
  double getDefaultValue() const;
  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorAggregateOperator getOperator() const { return _op; }
  QorNumExprI* getBody() const { return _body; }

private:
  QorComprehensionI* _comprehension;
  QorAggregateOperator _op;
  QorNumExprI* _body;
};

class QorAggregateConstraintI : public QorConstraintI {
  QOR_RTTI_DECL(QorAggregateConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAggregateConstraintI)
public:
  // Holds a use of the comprehension only.
  QorAggregateConstraintI(QorEnvI* env, QorComprehensionI* comprehension, QorConstraintI* body,
                          QorAggregateOperator op, const char* name);
  ~QorAggregateConstraintI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  bool isAggregate() const override { return true; }
  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorAggregateOperator getOperator() const { return _op; }
  QorConstraintI* getBody() const { return _body; }

private:
  QorComprehensionI* _comprehension;
  QorConstraintI* _body;
  QorAggregateOperator _op;
};

QorIntExprArg QorAggregatedSum(QorComprehensionI* c, QorIntExprArg body);
QorNumExprArg QorAggregatedSum(QorComprehensionI* c, QorNumExprArg body);
QorIntExprArg QorAggregatedProd(QorComprehensionI* c, QorIntExprArg body);
QorNumExprArg QorAggregatedProd(QorComprehensionI* c, QorNumExprArg body);
QorIntExprArg QorAggregatedMin(QorComprehensionI* c, QorIntExprArg body);
QorNumExprArg QorAggregatedMin(QorComprehensionI* c, QorNumExprArg body);
QorIntExprArg QorAggregatedMax(QorComprehensionI* c, QorIntExprArg body);
QorNumExprArg QorAggregatedMax(QorComprehensionI* c, QorNumExprArg body);
QorConstraint QorAggregatedOr(QorComprehensionI* c, QorConstraint body);
QorConstraint QorAggregatedAnd(QorComprehensionI* c, QorConstraint body);
