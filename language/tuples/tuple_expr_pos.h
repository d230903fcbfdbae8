// Tuple-valued and positional expressions over tuple sets: first, last, ord,
// next / previous (circular or not), item by position and item by key, and
// the comparisons of tuple-set expressions. Their values come from the model
// evaluator.
#pragma once

#include <iosfwd>

#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_ops.h"
#include "modelling/constraints/constraint.h"

class QorTupleCollectionFirstI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleCollectionFirstI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleCollectionFirstI)
 public:
  QorTupleCollectionFirstI(QorEnvI* env, QorTupleSetExprI* set);
  ~QorTupleCollectionFirstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  virtual double eval(QorAlgorithm alg) const;
  QorTupleSetExprI* getSet() const { return _set; }

 private:
  QorTupleSetExprI* _set;
};

class QorTupleCollectionLastI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleCollectionLastI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleCollectionLastI)
 public:
  QorTupleCollectionLastI(QorEnvI* env, QorTupleSetExprI* set);
  ~QorTupleCollectionLastI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  virtual double eval(QorAlgorithm alg) const;
  QorTupleSetExprI* getSet() const { return _set; }

 private:
  QorTupleSetExprI* _set;
};

class QorTupleSetOrdI : public QorIntExprI {
  QOR_RTTI_DECL(QorTupleSetOrdI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetOrdI)
 public:
  QorTupleSetOrdI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* tuple);
  ~QorTupleSetOrdI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorTupleSetExprI* getSet() const { return _set; }
  QorTupleExprI* getTuple() const { return _tuple; }

 private:
  QorTupleSetExprI* _set;
  QorTupleExprI* _tuple;
};

// next, previous, nextc, previousc.
class QorTupleSetExprOperatorI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleSetExprOperatorI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetExprOperatorI)
 public:
  // The offset may be null (one place).
  QorTupleSetExprOperatorI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* tuple, QorIntExprI* offset, long next,
                           long circular);
  ~QorTupleSetExprOperatorI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  virtual double eval(QorAlgorithm alg) const;
  QorTupleSetExprI* getSet() const { return _set; }
  QorTupleExprI* getTuple() const { return _tuple; }
  QorIntExprI* getOffset() const { return _offset; }
  long isCircular() const { return _circular; }
  long isNext() const { return _next; }

 private:
  QorTupleSetExprI* _set;
  QorTupleExprI* _tuple;
  QorIntExprI* _offset;
  long _circular;
  long _next;
};

class QorTupleSetExprItemI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleSetExprItemI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetExprItemI)
 public:
  // The position may be null (the first tuple).
  QorTupleSetExprItemI(QorEnvI* env, QorTupleSetExprI* set, QorIntExprI* position);
  ~QorTupleSetExprItemI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  virtual double eval(QorAlgorithm alg) const;
  QorTupleSetExprI* getSet() const { return _set; }
  QorIntExprI* getPosition() const { return _position; }

 private:
  QorTupleSetExprI* _set;
  QorIntExprI* _position;
};

class QorTupleSetExprItemByKeyI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleSetExprItemByKeyI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetExprItemByKeyI)
 public:
  QorTupleSetExprItemByKeyI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* key);
  ~QorTupleSetExprItemByKeyI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  virtual double eval(QorAlgorithm alg) const;
  QorTupleSetExprI* getSet() const { return _set; }
  QorTupleExprI* getKey() const { return _key; }

 private:
  QorTupleSetExprI* _set;
  QorTupleExprI* _key;
};

QorTupleExprArg QorFirst(QorTupleSetExprArg s);
QorTupleExprArg QorLast(QorTupleSetExprArg s);
QorIntExprArg QorOrd(QorTupleSetExprArg s, QorTupleExprArg t);
QorIntExprArg QorOrd(QorTupleSetExprArg s, QorTuple t);
QorConstraint QorOrdered(QorTupleSetExprArg s, QorTupleExprArg t1, QorTupleExprArg t2);
QorConstraint QorOrdered(QorTupleSetExprArg s, QorTupleExprArg t1, QorTuple t2);
QorConstraint QorOrdered(QorTupleSetExprArg s, QorTuple t1, QorTupleExprArg t2);
QorTupleExprArg QorNext(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n);
QorTupleExprArg QorPrevious(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n);
QorTupleExprArg QorNextC(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n);
QorTupleExprArg QorPreviousC(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n);
QorTupleExprArg QorNext(QorTupleSetExprArg s, QorTupleExprArg t);
QorTupleExprArg QorPrevious(QorTupleSetExprArg s, QorTupleExprArg t);
QorTupleExprArg QorNextC(QorTupleSetExprArg s, QorTupleExprArg t);
QorTupleExprArg QorPreviousC(QorTupleSetExprArg s, QorTupleExprArg t);
QorTupleExprArg QorItem(QorTupleSetExprArg s, QorIntExprArg n);
QorTupleExprArg QorItem(QorTupleSetExprArg s, QorTupleExprArg key);
QorConstraint operator==(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorConstraint operator!=(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorConstraint operator==(QorTupleSetExprArg a, QorTupleSet set);
QorConstraint operator!=(QorTupleSetExprArg a, QorTupleSet set);
