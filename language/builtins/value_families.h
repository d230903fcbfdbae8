// Families of built-ins over values: the one-argument numeric functions and
// the power, membership, cardinality and asSet, the string comparisons and
// the conditionals. Constants fold to values; expressions whose value is
// known only per instantiation become expression nodes.
#pragma once

#include "language/builtins/families.h"
#include "language/builtins/function_exprs.h"

class QorIntCollectionExprI;
class QorNumCollectionExprI;
class QorIntRangeExprI;
class QorExtractableI;

// The modelling layer's node of a numeric function over an expression of
// decision variables, in env.
QorNumExprI* QorKalNumFunctionNode(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* e);

// abs, ceil, floor, exp, ln, lg, log, sqrt, trunc, frac, round, distToInt,
// sgn and ftoi: the leaf names its function.
class AbstractNumValueFunction : public AbstractUnaryNumFunction {
public:
  using AbstractUnaryNumFunction::AbstractUnaryNumFunction;
  using AbstractUnaryNumFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* e) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, double x) const override;
  virtual QorKalNumFunctionKind getKind() const = 0;
};

#define KAL_NUM_VALUE_LEAF(Name, Kind)                                                       \
  class Name final : public AbstractNumValueFunction {                                      \
  public:                                                                                   \
    using AbstractNumValueFunction::AbstractNumValueFunction;                               \
    QorKalNumFunctionKind getKind() const override { return QorKalNumFunctionKind::Kind; } \
  };
KAL_NUM_VALUE_LEAF(Abs, Abs)
KAL_NUM_VALUE_LEAF(Ceil, Ceil)
KAL_NUM_VALUE_LEAF(Floor, Floor)
KAL_NUM_VALUE_LEAF(Exp, Exp)
KAL_NUM_VALUE_LEAF(Log, Log)
KAL_NUM_VALUE_LEAF(Log2, Log2)
KAL_NUM_VALUE_LEAF(Log10, Log10)
KAL_NUM_VALUE_LEAF(Sqrt, Sqrt)
KAL_NUM_VALUE_LEAF(Trunc, Trunc)
KAL_NUM_VALUE_LEAF(Frac, Frac)
KAL_NUM_VALUE_LEAF(Round, Round)
KAL_NUM_VALUE_LEAF(DistToInt, DistToInt)
KAL_NUM_VALUE_LEAF(Sgn, Sgn)
KAL_NUM_VALUE_LEAF(FtoI, FtoI)
#undef KAL_NUM_VALUE_LEAF

// x ^ y and pow(x, y).
class PowNum final : public AbstractBinaryNumFunction {
public:
  using AbstractBinaryNumFunction::AbstractBinaryNumFunction;
  using AbstractBinaryNumFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* a, QorNumExprI* b) const override;
};

// e in S, e not in S over integers: S an integer set or range.
class AbstractMemberIntFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* element,
                             QorIntCollectionExprI* set) const = 0;
};

class InInt : public AbstractMemberIntFunction {
public:
  using AbstractMemberIntFunction::AbstractMemberIntFunction;
  using AbstractMemberIntFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* element,
                     QorIntCollectionExprI* set) const override;
};
class InRangeInt final : public InInt {
public:
  using InInt::InInt;
};
class NotInInt : public AbstractMemberIntFunction {
public:
  using AbstractMemberIntFunction::AbstractMemberIntFunction;
  using AbstractMemberIntFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* element,
                     QorIntCollectionExprI* set) const override;
};
class NotInRangeInt final : public NotInInt {
public:
  using NotInInt::NotInInt;
};

// e in S, e not in S over floats.
class AbstractMemberNumFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* element,
                             QorNumCollectionExprI* set) const = 0;
};
class InNum final : public AbstractMemberNumFunction {
public:
  using AbstractMemberNumFunction::AbstractMemberNumFunction;
  using AbstractMemberNumFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* element,
                     QorNumCollectionExprI* set) const override;
};
class NotInNum final : public AbstractMemberNumFunction {
public:
  using AbstractMemberNumFunction::AbstractMemberNumFunction;
  using AbstractMemberNumFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* element,
                     QorNumCollectionExprI* set) const override;
};

// s in S, s not in S over strings: S a set of strings known now.
class AbstractMemberSymbolFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual bool isNegated() const = 0;
};
class InSymbol final : public AbstractMemberSymbolFunction {
public:
  using AbstractMemberSymbolFunction::AbstractMemberSymbolFunction;
  bool isNegated() const override { return false; }
};
class NotInSymbol final : public AbstractMemberSymbolFunction {
public:
  using AbstractMemberSymbolFunction::AbstractMemberSymbolFunction;
  bool isNegated() const override { return true; }
};

// t in S, t not in S over tuples, and t == u, t != u: decided per
// instantiation by the evaluator.
class AbstractMemberTupleFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual bool isNegated() const = 0;
};
class InTuple final : public AbstractMemberTupleFunction {
public:
  using AbstractMemberTupleFunction::AbstractMemberTupleFunction;
  bool isNegated() const override { return false; }
};
class NotInTuple final : public AbstractMemberTupleFunction {
public:
  using AbstractMemberTupleFunction::AbstractMemberTupleFunction;
  bool isNegated() const override { return true; }
};
class AbstractBinaryTupleFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual bool isNegated() const = 0;
};
class EqTuple final : public AbstractBinaryTupleFunction {
public:
  using AbstractBinaryTupleFunction::AbstractBinaryTupleFunction;
  bool isNegated() const override { return false; }
};
class NeTuple final : public AbstractBinaryTupleFunction {
public:
  using AbstractBinaryTupleFunction::AbstractBinaryTupleFunction;
  bool isNegated() const override { return true; }
};

// card of an integer range, of a tuple set, of any other set; asSet of a range.
class Card final : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
class CardRange final : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
class CardTuple final : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
class AsSet final : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
// Registered, never built: always the "NOT YET" internal error.
class KeySet final : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};

// The six comparisons of two strings: texts known now fold to a constant
// constraint; (in)equality of string expressions is a comparison object.
class AbstractBinarySymbolFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  // Answers whether the comparison holds for the order c of the two texts.
  virtual bool holds(int c) const = 0;
  virtual bool isEquality() const { return false; }
  virtual bool isInequality() const { return false; }
};
#define KAL_SYMBOL_LEAF(Name, Test, Eq, Ne)                     \
  class Name final : public AbstractBinarySymbolFunction {     \
  public:                                                      \
    using AbstractBinarySymbolFunction::AbstractBinarySymbolFunction; \
    bool holds(int c) const override { return Test; }          \
    bool isEquality() const override { return Eq; }            \
    bool isInequality() const override { return Ne; }          \
  };
KAL_SYMBOL_LEAF(EqSymbol, c == 0, true, false)
KAL_SYMBOL_LEAF(NeSymbol, c != 0, false, true)
KAL_SYMBOL_LEAF(LtSymbol, c < 0, false, false)
KAL_SYMBOL_LEAF(GtSymbol, c > 0, false, false)
KAL_SYMBOL_LEAF(LeSymbol, c <= 0, false, false)
KAL_SYMBOL_LEAF(GeSymbol, c >= 0, false, false)
#undef KAL_SYMBOL_LEAF

// c ? a : b, called only for conditions the loader cannot decide.
class AbstractConditionalFunction : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* condition,
                             const QorKalValue& a, const QorKalValue& b) const = 0;
};
#define KAL_CONDITIONAL_LEAF(Name)                                                              \
  class Name final : public AbstractConditionalFunction {                                      \
  public:                                                                                      \
    using AbstractConditionalFunction::AbstractConditionalFunction;                            \
    using AbstractConditionalFunction::invoke;                                                 \
    QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* condition, const QorKalValue& a, \
                       const QorKalValue& b) const override;                                   \
  };
KAL_CONDITIONAL_LEAF(ConditionalCt)
KAL_CONDITIONAL_LEAF(ConditionalInt)
KAL_CONDITIONAL_LEAF(ConditionalNum)
KAL_CONDITIONAL_LEAF(ConditionalString)
KAL_CONDITIONAL_LEAF(ConditionalIntSet)
KAL_CONDITIONAL_LEAF(ConditionalNumSet)
KAL_CONDITIONAL_LEAF(ConditionalStringSet)
#undef KAL_CONDITIONAL_LEAF

// Tuples and tuple sets: the result is the branch type the other branch's type accepts.
class AbstractConditionalTupleFunction : public AbstractConditionalFunction {
public:
  using AbstractConditionalFunction::AbstractConditionalFunction;
  const QorKalType* invokedType(const QorKalTypeList& argumentTypes) const override;
};
class ConditionalTuple final : public AbstractConditionalTupleFunction {
public:
  using AbstractConditionalTupleFunction::AbstractConditionalTupleFunction;
  using AbstractConditionalFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* condition, const QorKalValue& a,
                     const QorKalValue& b) const override;
};
class ConditionalTupleSet final : public AbstractConditionalTupleFunction {
public:
  using AbstractConditionalTupleFunction::AbstractConditionalTupleFunction;
  using AbstractConditionalFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* condition, const QorKalValue& a,
                     const QorKalValue& b) const override;
};

// The function object of a value-family registration, null for other class names.
QorKalBuiltinFunction* QorKalMakeValueBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                              const char* className, QorKalBuiltinFunction::Rule rule,
                                              bool arithmetic, const QorKalType* dexprType, long ruleArg);

// first, last, next, prev, nextc, prevc (with or without a step), ord and
// item over a set known now, of integers, floats, strings or tuples. A value or
// position known per instantiation becomes a node over the set.
class AbstractSetMoveFunction : public QorKalBuiltinFunction {
public:
  enum ItemKind { INT_ITEMS, NUM_ITEMS, SYMBOL_ITEMS, TUPLE_ITEMS };
  enum MoveKind { FIRST, LAST, NEXT, PREV, NEXTC, PREVC, ORD, ITEM, ITEM_KEY };
  AbstractSetMoveFunction(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                          Rule rule, bool arithmetic, const QorKalType* dexprType, long ruleArg, ItemKind items,
                          MoveKind move)
      : QorKalBuiltinFunction(id, result, className, rule, arithmetic, dexprType, ruleArg),
        items(items),
        move(move) {}
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  ItemKind getItemKind() const { return items; }
  MoveKind getMoveKind() const { return move; }

private:
  // The move over an integer or float set known only per instantiation.
  QorKalValue moveInSetExpression(const QorKalKorvelFactory& factory, const QorKalValueList& values, long step,
                                  const char* name) const;
  // The move over a string set expression when the set or the operand is
  // known only per instantiation.
  QorKalValue moveInSymbols(const QorKalKorvelFactory& factory, const QorKalValueList& values, QorExtractableI* set,
                            QorDiscreteDataCollectionI* items, long step, const char* name) const;

  ItemKind items;
  MoveKind move;
};

// union, inter, diff and symdiff of two sets known now, of integers, floats
// or strings: a new set in the order of the first operand, then the second.
// Over tuple sets: the set expression of the operation.
class AbstractSetAlgebraFunction : public QorKalBuiltinFunction {
public:
  enum ItemKind { INT_ITEMS, NUM_ITEMS, SYMBOL_ITEMS, TUPLE_ITEMS };
  enum Operation { UNION, INTER, DIFF, SYMDIFF };
  AbstractSetAlgebraFunction(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                             Rule rule, bool arithmetic, const QorKalType* dexprType, long ruleArg, ItemKind items,
                             Operation operation)
      : QorKalBuiltinFunction(id, result, className, rule, arithmetic, dexprType, ruleArg),
        items(items),
        operation(operation) {}
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;

private:
  ItemKind items;
  Operation operation;
};

// itoa, length, atoi, intValue, floatValue and matchAt: values when the
// operands are known now, nodes the evaluator computes otherwise.
class AbstractTextValueFunction : public QorKalBuiltinFunction {
public:
  enum Kind { ITOA, LENGTH, INT_VALUE, FLOAT_VALUE, MATCH_AT };
  AbstractTextValueFunction(const QorKalFunctionId& id, const QorKalType& result, const char* className, Rule rule,
                            bool arithmetic, const QorKalType* dexprType, long ruleArg, Kind kind)
      : QorKalBuiltinFunction(id, result, className, rule, arithmetic, dexprType, ruleArg), kind(kind) {}
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;

private:
  Kind kind;
};
