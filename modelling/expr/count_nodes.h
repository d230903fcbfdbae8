// Aggregates of an array of integer expressions: the number of elements equal
// to a value, the number of distinct values, the standard deviation.
#pragma once

#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"

class QorCountI : public QorIntExprI {
  QOR_RTTI_DECL(QorCountI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorCountI)
 public:
  // Takes the array over and locks its elements.
  QorCountI(QorEnvI* env, QorIntExprArray array, long value);
  ~QorCountI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorIntExprArray getArray() const { return _array; }
  long getValue() const { return _value; }

 protected:
  QorIntExprArray _array;
  long _value;
};

class QorCountDifferentI : public QorIntExprI {
  QOR_RTTI_DECL(QorCountDifferentI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorCountDifferentI)
 public:
  QorCountDifferentI(QorEnvI* env, QorIntExprArray array);
  ~QorCountDifferentI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorIntExprArray getArray() const { return _array; }

 protected:
  QorIntExprArray _array;
};

class QorStandardDeviationI : public QorNumExprI {
  QOR_RTTI_DECL(QorStandardDeviationI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorStandardDeviationI)
 public:
  QorStandardDeviationI(QorEnvI* env, QorIntExprArray array, double meanLb, double meanUb);
  ~QorStandardDeviationI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  // Population standard deviation of the elements' values (two passes).
  static double Eval(QorAlgorithm alg, QorIntExprArray array);
  QorIntExprArray getArray() const { return _array; }
  double getMeanLb() const { return _meanLb; }
  double getMeanUb() const { return _meanUb; }

 protected:
  QorIntExprArray _array;
  double _meanLb;
  double _meanUb;
};

// Builders: refuse an empty array or a null element, then build over a copy.
QorIntExprArg QorCount(const QorIntExprArray& a, long value);
QorIntExprArg QorCountDifferent(const QorIntExprArray& a);
QorNumExprArg QorStandardDeviation(const QorIntExprArray& a, double meanLb, double meanUb);
QorNumExprArg QorStandardDeviation(const QorIntExprArray& a);
