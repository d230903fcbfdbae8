// ord, item, next, prev, nextc, prevc, first and last over an integer or
// float set known only per instantiation (a set expression such as S[i]),
// and the evaluator nodes that compute them once the set is known.
#pragma once

#include <ostream>

#include "language/builtins/function_exprs.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/symbol_expr.h"

class QorDiscreteDataCollectionI;
class QorSymbolI;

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

// The text of the string at position k of a string set ("" for none).
const char* QorKalSymbolText(QorDiscreteDataCollectionI* set, long k);

// The position that `kind` (Next, Prev, NextC, PrevC, Ord, Item, First or
// Last) reaches in a string set: `step` places on from the string `from`,
// the place `position` for Item. Raises the language's errors for an empty
// set, a string not in it and a move past an end.
long QorKalMoveInSymbols(QorKalNumFunctionKind kind, QorDiscreteDataCollectionI* set, const char* from,
                         double position, long step);

// next, prev, nextc, prevc, item, first and last over a string set when the
// set (S[i]) or the operand (a loop's string) is known only per
// instantiation: the string they reach.
class QorKalSymbolSetMoveExprI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorKalSymbolSetMoveExprI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorKalSymbolSetMoveExprI)
 public:
  // Over a set expression or a set known now (`items`, not owned; `set` is
  // then null). Takes one use of the set expression and of the operand: a
  // string expression, a number for Item, null for First and Last.
  QorKalSymbolSetMoveExprI(QorEnvI* env, QorKalNumFunctionKind kind, QorExtractableI* set,
                           QorDiscreteDataCollectionI* items, QorExtractableI* operand, long step);
  ~QorKalSymbolSetMoveExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  QorKalNumFunctionKind getKind() const { return _kind; }
  QorExtractableI* getSet() const { return _set; }
  QorDiscreteDataCollectionI* getItems() const { return _items; }
  QorExtractableI* getOperand() const { return _operand; }
  long getStep() const { return _step; }

 private:
  QorKalNumFunctionKind _kind;
  QorExtractableI* _set;
  QorDiscreteDataCollectionI* _items;
  QorExtractableI* _operand;
  long _step;
};

// Teaches an evaluator's extractor table the nodes above.
void QorKalRegisterSetMoveExtractors(QorEvalExtractorTable& table);
