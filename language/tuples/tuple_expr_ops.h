// Expressions over whole tuple sets: union, inter, exclude, symExclude, the
// constant set, and card. They only record their operands; the model
// evaluator computes their values.
#pragma once

#include <iosfwd>

#include "modelling/expr/num_expr.h"
#include "modelling/objects/symbol_expr.h"

class QorTupleSetI;

// Handle carrying one tuple-set expression where one is expected.
class QorTupleSetExprArg : public QorExtractable {
 public:
  QorTupleSetExprArg(QorTupleSetExprI* impl = nullptr) : QorExtractable(impl) {}
  QorTupleSetExprI* getImpl() const { return static_cast<QorTupleSetExprI*>(_impl); }
};

// Whether expression displays use their detailed class-name form.
// TEMPORARY: the environment does not expose its display flag word yet;
// this switch stands in for bit 0x20 of it.
bool QorTupleExprDetailedDisplay(const QorEnvI* env);
void QorSetTupleExprDetailedDisplay(bool on);

// Common base of the four binary set operations.
class QorTupleCollectionBinaryI : public QorTupleSetExprI {
  QOR_RTTI_DECL(QorTupleCollectionBinaryI, QorTupleSetExprI)
 public:
  // Holds one use of each operand.
  QorTupleCollectionBinaryI(QorEnvI* env, QorTupleSetExprI* left, QorTupleSetExprI* right);
  ~QorTupleCollectionBinaryI() override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorTupleSetExprI* getLeft() const { return _left; }
  QorTupleSetExprI* getRight() const { return _right; }
  virtual const char* getOperatorName() const = 0;

 protected:
  QorTupleSetExprI* _left;
  QorTupleSetExprI* _right;
};

#define QOR_TUPLE_SET_BINARY_DECL(X)                                              \
  class X : public QorTupleCollectionBinaryI {                                   \
    QOR_RTTI_DECL(X, QorTupleSetExprI)                                           \
    QOR_CP_HOOKS_DECL(X)                                                         \
   public:                                                                       \
    X(QorEnvI* env, QorTupleSetExprI* left, QorTupleSetExprI* right)             \
        : QorTupleCollectionBinaryI(env, left, right) {}                         \
    QorExtractableI* makeClone(QorEnvI* env) const override;                     \
    const char* getOperatorName() const override;                                \
    virtual double eval(QorAlgorithm alg) const;                                 \
  };

QOR_TUPLE_SET_BINARY_DECL(QorTupleCollectionUnionI)
QOR_TUPLE_SET_BINARY_DECL(QorTupleCollectionInterI)
QOR_TUPLE_SET_BINARY_DECL(QorTupleCollectionExcludeI)
QOR_TUPLE_SET_BINARY_DECL(QorTupleCollectionSymExcludeI)

#undef QOR_TUPLE_SET_BINARY_DECL

// A stored tuple set as an expression; it deletes the set at its end when it owns it.
class QorTupleSetConstI : public QorTupleSetExprI {
  QOR_RTTI_DECL(QorTupleSetConstI, QorTupleSetExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetConstI)
 public:
  QorTupleSetConstI(QorEnvI* env, QorTupleSetI* set, long owns);
  ~QorTupleSetConstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorTupleSetI* getTupleSet() const { return _set; }
  long ownsSet() const { return _owns; }

 private:
  long _owns;
  QorTupleSetI* _set;
};

class QorTupleCollectionCardI : public QorIntExprI {
  QOR_RTTI_DECL(QorTupleCollectionCardI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorTupleCollectionCardI)
 public:
  QorTupleCollectionCardI(QorEnvI* env, QorTupleSetExprI* set);
  ~QorTupleCollectionCardI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorTupleSetExprI* getSet() const { return _set; }

 private:
  QorTupleSetExprI* _set;
};

// Builders; the result lives in the environment of the (first) operand.
QorTupleSetExprArg QorUnion(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorTupleSetExprArg QorInter(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorTupleSetExprArg QorExclude(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorTupleSetExprArg QorSymExclude(QorTupleSetExprArg a, QorTupleSetExprArg b);
QorIntExprArg QorCard(QorTupleSetExprArg s);
