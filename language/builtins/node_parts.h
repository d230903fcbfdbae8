// Pieces shared by the built-in nodes over values known only per
// instantiation: their value under the evaluator at hand, their walk and
// text, and the operand handling of their evaluator nodes. The second
// operand may be null everywhere.
#pragma once

#include <iosfwd>

#include "modelling/env/algorithm.h"

class QorExtractableI;
class QorExtractableVisitor;
class QorNumExprI;
class QorEvalExprI;
class QorEvalExprVisitor;
class QorEvalNormalizer;

// The value under the evaluator's current bindings: the evaluator at hand
// when it is the language's, else the environment's model evaluator.
double QorKalValueUnderEvaluator(QorAlgorithm alg, const QorNumExprI* self);

// The modelling node's walk over its operands, and its text name(a, b).
void QorKalVisitOperands(QorExtractableI* self, QorExtractableVisitor* visitor, QorExtractableI* a, QorExtractableI* b);
void QorKalDisplayCall(std::ostream& out, const char* name, const QorExtractableI* a, const QorExtractableI* b);

// The evaluator node observes, normalizes and visits its operand nodes.
void QorKalObserveOperands(QorEvalExprI* node, QorEvalExprI* a, QorEvalExprI* b);
void QorKalNormalizeOperands(QorEvalNormalizer& normalizer, QorEvalExprI* a, QorEvalExprI* b);
void QorKalAcceptOperands(const QorEvalExprI* node, QorEvalExprVisitor* visitor, QorEvalExprI* a, QorEvalExprI* b);
