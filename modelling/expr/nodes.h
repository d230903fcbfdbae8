// Binary arithmetic nodes: products, quotients, remainders, minima, maxima
// and powers of an expression with a constant or of two expressions.
#pragma once

#include "modelling/env/arrays.h"
#include "modelling/expr/num_expr.h"

// Node over one expression and a constant.
#define QOR_EXPR_CST_NODE(X, Base, ExprT, CstT)                                    \
  class X : public Base {                                                          \
    QOR_RTTI_DECL(X, Base)                                                         \
    QOR_CP_HOOKS_DECL(X)                                                           \
   public:                                                                         \
    using NodeBase = Base;                                                         \
    X(QorEnvI* env, ExprT* expr, CstT cst);                                        \
    ~X() override;                                                                 \
    QorExtractableI* makeClone(QorEnvI* env) const override;                       \
    void visitSubExtractables(QorExtractableVisitor* v) override;                  \
    void display(std::ostream& os) const override;                                 \
    bool isInteger() const override;                                               \
    double eval(QorAlgorithm alg) const override;                                  \
    ExprT* getExpr() const { return _expr; }                                       \
    CstT getCst() const { return _cst; }                                           \
                                                                                   \
   protected:                                                                      \
    ExprT* _expr;                                                                  \
    CstT _cst;                                                                     \
  };

// Node over two expressions.
#define QOR_EXPR_EXPR_NODE(X, Base, ExprT)                                         \
  class X : public Base {                                                          \
    QOR_RTTI_DECL(X, Base)                                                         \
    QOR_CP_HOOKS_DECL(X)                                                           \
   public:                                                                         \
    using NodeBase = Base;                                                         \
    X(QorEnvI* env, ExprT* left, ExprT* right);                                    \
    ~X() override;                                                                 \
    QorExtractableI* makeClone(QorEnvI* env) const override;                       \
    void visitSubExtractables(QorExtractableVisitor* v) override;                  \
    void display(std::ostream& os) const override;                                 \
    bool isInteger() const override;                                               \
    double eval(QorAlgorithm alg) const override;                                  \
    ExprT* getLeft() const { return _left; }                                       \
    ExprT* getRight() const { return _right; }                                     \
                                                                                   \
   protected:                                                                      \
    ExprT* _left;                                                                  \
    ExprT* _right;                                                                 \
  };

QOR_EXPR_CST_NODE(QorNumTimesCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorIntTimesCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorNumDivCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorIntDivCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorNumRecDivCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorIntRecDivCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorIntModuloCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorIntRecModuloCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorNumMinCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorIntMinCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorNumMaxCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorIntMaxCstI, QorIntExprI, QorIntExprI, long)
QOR_EXPR_CST_NODE(QorNumPowerCstI, QorNumExprI, QorNumExprI, double)
QOR_EXPR_CST_NODE(QorNumRecPowerCstI, QorNumExprI, QorNumExprI, double)

QOR_EXPR_EXPR_NODE(QorNumTimesI, QorNumExprI, QorNumExprI)
QOR_EXPR_EXPR_NODE(QorIntTimesI, QorIntExprI, QorIntExprI)
QOR_EXPR_EXPR_NODE(QorNumDivI, QorNumExprI, QorNumExprI)
QOR_EXPR_EXPR_NODE(QorIntDivI, QorIntExprI, QorIntExprI)
QOR_EXPR_EXPR_NODE(QorIntModuloI, QorIntExprI, QorIntExprI)
QOR_EXPR_EXPR_NODE(QorNumMinI, QorNumExprI, QorNumExprI)
QOR_EXPR_EXPR_NODE(QorIntMinI, QorIntExprI, QorIntExprI)
QOR_EXPR_EXPR_NODE(QorNumMaxI, QorNumExprI, QorNumExprI)
QOR_EXPR_EXPR_NODE(QorIntMaxI, QorIntExprI, QorIntExprI)
QOR_EXPR_EXPR_NODE(QorNumPowerI, QorNumExprI, QorNumExprI)

// Builders.
QorIntExprArg QorDiv(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg QorDiv(const QorIntExprArg& a, long c);
QorIntExprArg QorDiv(long c, const QorIntExprArg& a);
QorNumExprArg QorMin(const QorNumExprArg& a, const QorNumExprArg& b);
QorNumExprArg QorMax(const QorNumExprArg& a, const QorNumExprArg& b);
QorNumExprArg QorMin(const QorNumExprArg& a, double c);
QorNumExprArg QorMin(double c, const QorNumExprArg& a);
QorNumExprArg QorMax(const QorNumExprArg& a, double c);
QorNumExprArg QorMax(double c, const QorNumExprArg& a);
QorIntExprArg QorMin(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg QorMax(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg QorMin(const QorIntExprArg& a, long c);
QorIntExprArg QorMin(long c, const QorIntExprArg& a);
QorIntExprArg QorMin(const QorIntExprArg& a, int c);
QorIntExprArg QorMin(int c, const QorIntExprArg& a);
QorIntExprArg QorMax(const QorIntExprArg& a, long c);
QorIntExprArg QorMax(long c, const QorIntExprArg& a);
QorIntExprArg QorMax(const QorIntExprArg& a, int c);
QorIntExprArg QorMax(int c, const QorIntExprArg& a);
double QorMin(const QorNumArray& a);
double QorMax(const QorNumArray& a);
long QorMin(const QorIntArray& a);
long QorMax(const QorIntArray& a);
