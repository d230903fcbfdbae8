// One-operand numeric function nodes: trigonometric functions and their
// inverses, logarithm, exponential, absolute value, square, sign, rounding,
// conversion to integer and distance to the nearest integer; their builders
// and the builder of the power nodes.
#pragma once

#include "modelling/expr/num_expr.h"

// Node over one operand of type ExprT.
#define QOR_FUNC_NODE(X, Base, ExprT)                                      \
  class X : public Base {                                                  \
    QOR_RTTI_DECL(X, Base)                                                 \
    QOR_CP_HOOKS_DECL(X)                                                   \
   public:                                                                 \
    using NodeBase = Base;                                                 \
    using OperandType = ExprT;                                             \
    X(QorEnvI* env, ExprT* expr);                                          \
    ~X() override;                                                         \
    QorExtractableI* makeClone(QorEnvI* env) const override;               \
    void visitSubExtractables(QorExtractableVisitor* v) override;          \
    void display(std::ostream& os) const override;                         \
    bool isInteger() const override;                                       \
    double eval(QorAlgorithm alg) const override;                          \
    ExprT* getExpr() const { return _expr; }                               \
                                                                           \
   protected:                                                              \
    ExprT* _expr;                                                          \
  };

QOR_FUNC_NODE(QorSinI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorCosI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorTanI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorArcSinI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorArcCosI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorArcTanI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorLogI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorExponentI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorIntAbsI, QorIntExprI, QorIntExprI)
QOR_FUNC_NODE(QorNumAbsI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorIntSquareI, QorIntExprI, QorIntExprI)
QOR_FUNC_NODE(QorNumSquareI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorSgnI, QorIntExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumCeilI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumFloorI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumTruncI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumFractI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumRoundI, QorNumExprI, QorNumExprI)
QOR_FUNC_NODE(QorNumToIntI, QorIntExprI, QorNumExprI)
QOR_FUNC_NODE(QorDistToIntI, QorNumExprI, QorNumExprI)

// Builders: each wraps its operand in a new node; QorSquare of a variable is
// the quadratic term x * x; QorLog2 and QorLog10 divide a logarithm node by a
// constant.
QorNumExprArg QorSin(const QorNumExprArg& x);
QorNumExprArg QorCos(const QorNumExprArg& x);
QorNumExprArg QorTan(const QorNumExprArg& x);
QorNumExprArg QorArcSin(const QorNumExprArg& x);
QorNumExprArg QorArcCos(const QorNumExprArg& x);
QorNumExprArg QorArcTan(const QorNumExprArg& x);
QorNumExprArg QorLog(const QorNumExprArg& x);
QorNumExprArg QorLog2(const QorNumExprArg& x);
QorNumExprArg QorLog10(const QorNumExprArg& x);
QorNumExprArg QorExponent(const QorNumExprArg& x);
QorIntExprArg QorAbs(const QorIntExprArg& x);
QorNumExprArg QorAbs(const QorNumExprArg& x);
QorIntExprArg QorSquare(const QorIntExprArg& x);
QorNumExprArg QorSquare(const QorNumExprArg& x);
QorIntExprArg QorSgn(const QorNumExprArg& x);
QorNumExprArg QorCeil(const QorNumExprArg& x);
QorNumExprArg QorFloor(const QorNumExprArg& x);
QorNumExprArg QorTrunc(const QorNumExprArg& x);
QorNumExprArg QorFract(const QorNumExprArg& x);
QorNumExprArg QorDistToInt(const QorNumExprArg& x);
QorIntExprArg QorNumToInt(const QorNumExprArg& x);
QorNumExprArg QorKalRound(const QorNumExprArg& x);

// Powers: an exponent 1 gives the base itself, 2 its square.
QorNumExprArg QorPower(const QorNumExprArg& base, const QorNumExprArg& exponent);
QorNumExprArg QorPower(const QorNumExprArg& base, double exponent);
QorNumExprArg QorPower(double base, const QorNumExprArg& exponent);
