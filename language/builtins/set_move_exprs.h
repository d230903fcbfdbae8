// ord, item, next, prev, nextc, prevc, first and last over an integer or
// float set known only per instantiation (a set expression such as S[i]),
// and the evaluator nodes that compute them once the set is known.
#pragma once

#include <ostream>

#include "language/builtins/function_exprs.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/expr/num_expr.h"

// The move `kind` (a set move of QorKalNumFunctionKind, or First / Last)
// of the operand (null for first and last) in the set's current value.
#define KAL_SET_MOVE_NODE_DECL(X, Base)                                                                        \
  class X : public Base {                                                                                      \
    QOR_RTTI_DECL(X, Base)                                                                                     \
    QOR_CP_HOOKS_DECL(X)                                                                                       \
   public:                                                                                                     \
    /* Takes one use of the set and of the operand. */                                                        \
    X(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* set, QorNumExprI* operand, long step,              \
      bool integerItems);                                                                                      \
    ~X() override;                                                                                             \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                                  \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;                                       \
    void display(std::ostream& out) const override;                                                           \
    double eval(QorAlgorithm alg) const override;                                                             \
    QorKalNumFunctionKind getKind() const { return _kind; }                                                    \
    QorNumExprI* getSet() const { return _set; }                                                              \
    QorNumExprI* getOperand() const { return _operand; }                                                      \
    long getStep() const { return _step; }                                                                    \
    bool hasIntegerItems() const { return _integerItems; }                                                    \
                                                                                                               \
   private:                                                                                                    \
    QorKalNumFunctionKind _kind;                                                                               \
    QorNumExprI* _set;                                                                                         \
    QorNumExprI* _operand;                                                                                     \
    long _step;                                                                                                \
    bool _integerItems;                                                                                        \
  };

KAL_SET_MOVE_NODE_DECL(QorKalSetMoveIntExprI, QorIntExprI)
KAL_SET_MOVE_NODE_DECL(QorKalSetMoveNumExprI, QorNumExprI)
#undef KAL_SET_MOVE_NODE_DECL

// Teaches an evaluator's extractor table the nodes above.
void QorKalRegisterSetMoveExtractors(QorEvalExtractorTable& table);
