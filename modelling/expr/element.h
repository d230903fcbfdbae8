// Element expressions: the item of an array chosen by an integer expression,
// x[i] with i an expression. Two classes pick among the expressions of an
// array, two among the values of a constant array.
#pragma once

#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"

// Item of an array of float expressions.
class QorNumExprArrayElementI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumExprArrayElementI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumExprArrayElementI)
 public:
  // Takes one use of the index, takes over the array and locks its elements.
  QorNumExprArrayElementI(QorEnvI* env, QorIntExprI* index, QorNumExprArray array);
  ~QorNumExprArrayElementI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isInteger() const override;
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getIndex() const { return _index; }
  QorNumExprArray getArray() const { return _array; }

 private:
  QorIntExprI* _index;
  QorNumExprArray _array;
};

// Item of an array of integer expressions.
class QorIntExprArrayElementI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntExprArrayElementI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntExprArrayElementI)
 public:
  QorIntExprArrayElementI(QorEnvI* env, QorIntExprI* index, QorIntExprArray array);
  ~QorIntExprArrayElementI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getIndex() const { return _index; }
  QorIntExprArray getArray() const { return _array; }

 private:
  QorIntExprI* _index;
  QorIntExprArray _array;
};

// Value of a constant integer array.
class QorIntArrayElementI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntArrayElementI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntArrayElementI)
 public:
  // Takes one use of the index and takes over the values (a private copy).
  QorIntArrayElementI(QorEnvI* env, QorIntExprI* index, QorIntArray values);
  ~QorIntArrayElementI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getIndex() const { return _index; }
  QorIntArray getArray() const { return _values; }

 private:
  QorIntExprI* _index;
  QorIntArray _values;
};

// Value of a constant float array.
class QorNumArrayElementI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumArrayElementI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumArrayElementI)
 public:
  QorNumArrayElementI(QorEnvI* env, QorIntExprI* index, QorNumArray values);
  ~QorNumArrayElementI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isInteger() const override;
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getIndex() const { return _index; }
  QorNumArray getArray() const { return _values; }

 private:
  QorIntExprI* _index;
  QorNumArray _values;
};

// Builders: the node over a private copy of a, in a's environment (the
// index's when a has none). Positions count from 0.
QorIntExprArg QorElement(const QorIntArray& a, const QorIntExprArg& index);
QorNumExprArg QorElement(const QorNumArray& a, const QorIntExprArg& index);
QorIntExprArg QorElement(const QorIntExprArray& a, const QorIntExprArg& index);
QorNumExprArg QorElement(const QorNumExprArray& a, const QorIntExprArg& index);
QorIntExprArg QorElement(const QorIntVarArray& a, const QorIntExprArg& index);
QorNumExprArg QorElement(const QorNumVarArray& a, const QorIntExprArg& index);
