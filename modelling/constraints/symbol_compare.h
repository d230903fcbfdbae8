// Orderings of two strings as constraints: byte order of their texts, a
// proper prefix before the longer text. Equality and difference of strings
// are QorAnyEqI and QorAnyNeqI.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/objects/symbol_expr.h"

class QorSymbolExprArg;

#define QOR_SYMBOL_COMPARE_DECL(X)                                                        \
  class X : public QorConstraintI {                                                      \
    QOR_RTTI_DECL(X, QorConstraintI)                                                     \
    QOR_CP_HOOKS_DECL(X)                                                                 \
   public:                                                                               \
    X(QorEnvI* env, QorSymbolExprI* left, QorSymbolExprI* right, const char* name = nullptr); \
    ~X() override;                                                                       \
    QorExtractableI* makeClone(QorEnvI* env) const override;                             \
    void visitSubExtractables(QorExtractableVisitor* v) override;                        \
    void display(std::ostream& os) const override;                                       \
    double eval(QorAlgorithm alg) const override;                                        \
    QorSymbolExprI* getLeft() const { return left; }                                     \
    QorSymbolExprI* getRight() const { return right; }                                   \
                                                                                         \
   private:                                                                              \
    QorSymbolExprI* left;                                                                \
    QorSymbolExprI* right;                                                               \
  };

// left before right
QOR_SYMBOL_COMPARE_DECL(QorSymbolLTI)
// left after right
QOR_SYMBOL_COMPARE_DECL(QorSymbolGTI)
// left before right or equal to it
QOR_SYMBOL_COMPARE_DECL(QorSymbolLeI)
// left after right or equal to it
QOR_SYMBOL_COMPARE_DECL(QorSymbolGeI)

#undef QOR_SYMBOL_COMPARE_DECL

// The order of two texts: negative, zero or positive as a is before, equal to
// or after b, bytes taken unsigned. A null text is the empty one.
int QorSymbolTextCompare(const char* a, const char* b);

// Unnamed comparisons in the environment of a; an empty operand raises
// QorWrongUsage "Using empty handle" before anything is allocated. Defined
// with the string handle, in language/evaluator/symbol_compare_ops.cpp.
QorConstraint operator<(QorSymbolExprArg a, QorSymbolExprArg b);
QorConstraint operator>(QorSymbolExprArg a, QorSymbolExprArg b);
QorConstraint operator<=(QorSymbolExprArg a, QorSymbolExprArg b);
QorConstraint operator>=(QorSymbolExprArg a, QorSymbolExprArg b);
QorConstraint operator==(QorSymbolExprArg a, QorSymbolExprArg b);
QorConstraint operator!=(QorSymbolExprArg a, QorSymbolExprArg b);
