// String comparisons built from the values the language hands over.
#pragma once

#include "modelling/constraints/symbol_compare.h"

class QorKalValue;

// The string expression of a value: a text or a symbol becomes a constant
// (its symbol taken from dataEnv), a string expression stays itself; null
// for anything else.
QorSymbolExprI* QorKalSymbolOperand(QorEnvI* modelEnv, QorEnvI* dataEnv, const QorKalValue& value);

// The ordering of l and r that holds exactly for the orders c with
// before (c < 0), same (c == 0) and after (c > 0), in modelEnv: one of
// QorSymbolLTI, QorSymbolGTI, QorSymbolLeI, QorSymbolGeI. Raises
// QorWrongUsage when an operand is no string or the flags name no ordering.
QorConstraintI* QorKalSymbolOrdering(QorEnvI* modelEnv, QorEnvI* dataEnv, bool before, bool same, bool after,
                                     const QorKalValue& l, const QorKalValue& r);

#include "language/tuples/set_binary_ops.h"

// ord(set, item) as the language builds it: the position is read through
// the environment's model evaluator, so it also serves in constraint bodies.
class QorSymbolOrdExprI : public QorSymbolSetOrdI {
  QOR_RTTI_DECL(QorSymbolOrdExprI, QorSymbolSetOrdI)
 public:
  using QorSymbolSetOrdI::QorSymbolSetOrdI;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  double eval(QorAlgorithm alg) const override;
};

// ord(set, item) for a string expression item whose value is known per
// instantiation: a QorSymbolOrdExprI over the stored set (not owned); null
// when the value is no string expression.
QorIntExprI* QorKalSymbolOrd(QorEnvI* modelEnv, QorEnvI* dataEnv, QorAnyCollectionI* set, const QorKalValue& item);
