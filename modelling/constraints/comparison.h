// Binary comparison constraints of two expressions and the comparison
// operators, which give ranges whenever one side is a constant.
#pragma once

#include "modelling/constraints/range.h"

class QorBinaryNumConstraintI : public QorConstraintI {
  QOR_RTTI_DECL(QorBinaryNumConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorBinaryNumConstraintI)
 public:
  QorBinaryNumConstraintI(QorEnvI* env, QorNumExprI* left, QorNumExprI* right, const char* name = nullptr);
  ~QorBinaryNumConstraintI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  // Bounds from the sides' values under an evaluating algorithm (infinite when unknown).
  virtual double getLb(QorAlgorithmI* evaluator) = 0;
  virtual double getUb(QorAlgorithmI* evaluator) = 0;

  QorNumExprI* getLeft() const { return _left; }
  QorNumExprI* getRight() const { return _right; }
  long getConversionFlags() const { return _flags; }

 protected:
  double sideValue(QorAlgorithmI* evaluator, QorNumExprI* side, double fallback) const;
  QorNumExprI* _left;
  QorNumExprI* _right;
  long _flags;
};

#define QOR_BINARY_NUM_CONSTRAINT(X)                                                  \
  class X : public QorBinaryNumConstraintI {                                          \
    QOR_RTTI_DECL(X, QorBinaryNumConstraintI)                                         \
    QOR_CP_HOOKS_DECL(X)                                                              \
   public:                                                                            \
    X(QorEnvI* env, QorNumExprI* left, QorNumExprI* right, const char* name = nullptr) \
        : QorBinaryNumConstraintI(env, left, right, name) {}                          \
    QorExtractableI* makeClone(QorEnvI* env) const override;                          \
    void display(std::ostream& os) const override;                                    \
    double eval(QorAlgorithm alg) const override;                                     \
    double getLb(QorAlgorithmI* evaluator) override;                                  \
    double getUb(QorAlgorithmI* evaluator) override;                                  \
  };

QOR_BINARY_NUM_CONSTRAINT(QorNumEqI)
QOR_BINARY_NUM_CONSTRAINT(QorNumLeI)
QOR_BINARY_NUM_CONSTRAINT(QorNumGeI)
QOR_BINARY_NUM_CONSTRAINT(QorNumLTI)
QOR_BINARY_NUM_CONSTRAINT(QorNumGTI)

class QorInvalidInequalityException : public QorException {
 public:
  QorInvalidInequalityException() : QorException("Strict Inequality is defined only on Integer Expressions", 0) {}
};

// Lower bound given first: receives the upper bound through a second <=.
class QorRangeBase {
 public:
  QorRangeBase(QorRangeI* range, double constant) : _range(range), _constant(constant) {}
  QorRangeI* getImpl() const { return _range; }
  double getConstant() const { return _constant; }
  operator QorRange() const { return QorRange(_range); }
  operator QorConstraint() const { return QorConstraint(_range); }

 private:
  QorRangeI* _range;
  double _constant;
};

QorRange operator<=(const QorRangeBase& base, double ub);

QorRange operator==(const QorNumExprArg& e, double c);
QorRange operator==(double c, const QorNumExprArg& e);
QorRange operator<=(const QorNumExprArg& e, double c);
QorRangeBase operator<=(double c, const QorNumExprArg& e);
QorRange operator>=(const QorNumExprArg& e, double c);
QorRange operator>=(double c, const QorNumExprArg& e);
QorRange operator>(const QorNumExprArg& e, double c);
QorRange operator>(double c, const QorNumExprArg& e);
QorRange operator<(const QorNumExprArg& e, double c);
QorRange operator<(double c, const QorNumExprArg& e);
QorRange operator>(const QorIntExprArg& e, long c);
QorRange operator>(long c, const QorIntExprArg& e);
QorRange operator<(const QorIntExprArg& e, long c);
QorRange operator<(long c, const QorIntExprArg& e);
QorRange operator>(const QorIntExprArg& e, int c);
QorRange operator<(const QorIntExprArg& e, int c);

QorConstraint operator==(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator<=(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator>=(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator>(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator<(const QorNumExprArg& a, const QorNumExprArg& b);
QorConstraint operator>(const QorIntExprArg& a, const QorIntExprArg& b);
QorConstraint operator<(const QorIntExprArg& a, const QorIntExprArg& b);
QorRange operator>(const QorIntExprArg& e, double c);
QorRange operator>(double c, const QorIntExprArg& e);
QorRange operator<(const QorIntExprArg& e, double c);
QorRange operator<(double c, const QorIntExprArg& e);
