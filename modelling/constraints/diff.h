// Not-equal constraint: two numeric expressions, or an expression and a
// constant, take different values.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/num_expr.h"

class QorDiffI : public QorConstraintI {
  QOR_RTTI_DECL(QorDiffI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorDiffI)
 public:
  // Each takes one use of its operands.
  QorDiffI(QorEnvI* env, QorNumExprI* left, QorNumExprI* right, const char* name = nullptr);
  QorDiffI(QorEnvI* env, QorNumExprI* left, double value, const char* name = nullptr);
  ~QorDiffI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorNumExprI* getExpr1() const { return _left; }
  // Null in the constant form.
  QorNumExprI* getExpr2() const { return _right; }
  double getConstant() const { return _constant; }

 private:
  QorNumExprI* _left;
  QorNumExprI* _right;
  double _constant;
};

class QorDiff : public QorConstraint {
 public:
  QorDiff(QorDiffI* impl = nullptr) : QorConstraint(impl) {}
  QorDiff(const QorEnv& env, const QorNumExprArg& left, const QorNumExprArg& right, const char* name = nullptr);
  QorDiff(const QorEnv& env, const QorNumExprArg& left, double value, const char* name = nullptr);
  QorDiffI* getImpl() const { return static_cast<QorDiffI*>(_impl); }
};

QorConstraint operator!=(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator!=(const QorNumExprArg& a, double c);
QorConstraint operator!=(double c, const QorNumExprArg& a);
