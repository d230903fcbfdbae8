// The predefined built-in function objects. Each registration keeps the name
// of the class that implements it and the rule that types its calls.
#pragma once

#include "language/builtins/function.h"

class QorKalBuiltinFunction : public QorKalFunction {
public:
  enum class Rule {
    DECLARED,            // the declared result type
    ARITH_BINARY,        // a decision operand gives the decision-expression type
    ARITH_UNARY,         // likewise for one operand
    AGGREGATE,           // numeric aggregates: body at position 1
    AGGREGATE_SET,       // union/inter aggregates: the body's set type
    BINARY_TUPLE,        // tuple comparisons: related tuple types only
    BINARY_TUPLE_SET,    // tuple-set algebra: the more general operand type
    MEMBER_TUPLE,        // tuple membership
    UNARY_TUPLE_SET,     // first/last of a tuple set: the item type
    SET_ITEM_TUPLE,      // prev/next of a tuple set, key tuples accepted
    SET_ITEM_N_TUPLE,    // prev/next with a step
    ORD_TUPLE,
    ITEM_TUPLE,
    ITEM_KEY_TUPLE,
    CONDITIONAL_TUPLE,   // tuple and tuple-set conditionals
    CONDITIONAL_PWL,
    ALL,
    ALL_INTERVAL,
    APPEND_SCAL,
    APPEND_ARRAY_SCAL,
    FIRST_ARGUMENT,      // the type of the first argument
    NOT_INNER,           // the first array is not an inner dimension
    LEX,
    PACK,
    INVERSE,
    TABLE,
    ELEMENT,
    NO_OVERLAP_TRANSITION,
    NO_OVERLAP_ARRAY,
    ARRAY_PAIR,          // isomorphism/multipleSpan
    ARRAY_PAIR_INDEX,
    FUNCTION_VALUE,      // cumul or state function as argument 0
    INVOKE_PWL,
    PULSE_FIXED,         // no decision argument at all
    ALWAYS,              // function test and data-only integer arguments
  };

  QorKalBuiltinFunction(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                        Rule rule = Rule::DECLARED, bool arithmetic = false,
                        const QorKalType* dexprType = nullptr, long ruleArg = 0)
      : QorKalFunction(id, result, className),
        rule(rule),
        arithmetic(arithmetic),
        dexprType(dexprType),
        ruleArg(ruleArg) {}

  const QorKalType* invokedType(const QorKalTypeList& argumentTypes) const override;
  bool isArithmetic() const override { return arithmetic; }
  // Registrations whose family is not built here raise an internal error
  // naming the class.
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  Rule getRule() const { return rule; }
  const QorKalType* getDExprReturnType() const { return dexprType; }

  // ALWAYS: test the function type of argument 0.
  static constexpr long FUNCTION_TEST = 1L << 30;

private:
  Rule rule;
  bool arithmetic;
  const QorKalType* dexprType;
  long ruleArg;
};

// Makes the family object of class T; the families' tables map class names to these.
using QorKalBuiltinMaker = QorKalBuiltinFunction* (*)(const QorKalFunctionId&, const QorKalType&, const char*,
                                                     QorKalBuiltinFunction::Rule, bool, const QorKalType*, long);
template <class T>
QorKalBuiltinFunction* QorKalMakeBuiltinAs(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                                           QorKalBuiltinFunction::Rule rule, bool arithmetic,
                                           const QorKalType* dexprType, long ruleArg) {
  return new T(id, result, className, rule, arithmetic, dexprType, ruleArg);
}

// The function object of one registration: the family class named by
// className when the library builds it, else a plain built-in.
QorKalBuiltinFunction* QorKalMakeBuiltin(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                                         QorKalBuiltinFunction::Rule rule, bool arithmetic,
                                         const QorKalType* dexprType, long ruleArg);
