// Minimum and maximum of an array of expressions, numeric and integer.
#pragma once

#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"

// Node over an owned expression array of type ArrayT; each element holds one use.
#define QOR_ARRAY_NODE(X, Base, ArrayT)                                      \
  class X : public Base {                                                    \
    QOR_RTTI_DECL(X, Base)                                                   \
    QOR_CP_HOOKS_DECL(X)                                                     \
   public:                                                                   \
    using NodeBase = Base;                                                   \
    /* Takes the array over and locks its elements. */                       \
    X(QorEnvI* env, ArrayT array);                                           \
    ~X() override;                                                           \
    QorExtractableI* makeClone(QorEnvI* env) const override;                 \
    void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override; \
    void visitSubExtractables(QorExtractableVisitor* v) override;            \
    void display(std::ostream& os) const override;                           \
    bool isInteger() const override;                                         \
    double eval(QorAlgorithm alg) const override;                            \
    ArrayT getArray() const { return _array; }                               \
                                                                             \
   protected:                                                                \
    ArrayT _array;                                                           \
  };

QOR_ARRAY_NODE(QorNumMinArrayI, QorNumExprI, QorNumExprArray)
QOR_ARRAY_NODE(QorIntMinArrayI, QorIntExprI, QorIntExprArray)
QOR_ARRAY_NODE(QorNumMaxArrayI, QorNumExprI, QorNumExprArray)
QOR_ARRAY_NODE(QorIntMaxArrayI, QorIntExprI, QorIntExprArray)

// New nodes over private copies of the arrays (variables as expressions).
QorNumExprArg QorMin(const QorNumExprArray& a);
QorNumExprArg QorMax(const QorNumExprArray& a);
QorIntExprArg QorMin(const QorIntExprArray& a);
QorIntExprArg QorMax(const QorIntExprArray& a);
QorNumExprArg QorMin(const QorNumVarArray& a);
QorNumExprArg QorMax(const QorNumVarArray& a);
QorIntExprArg QorMin(const QorIntVarArray& a);
QorIntExprArg QorMax(const QorIntVarArray& a);
