// The bound arithmetic of the evaluations, shared by the overloads that
// combine many operands.
#pragma once

#include "engine/presolve/model_evaluator.h"

// Integer ranges whose ends IntMin and IntMax stand for the infinities.
QacIntRange QacLaIntRangeSum(QacIntRange x, QacIntRange y);
QacIntRange QacLaIntRangeProduct(QacIntRange x, QacIntRange y);
// Float ranges: exact on points (error 5 for an undefined point result),
// outward otherwise.
QacFloatRange QacLaFloatRangeSum(QacFloatRange x, QacFloatRange y);
QacFloatRange QacLaFloatRangeProduct(QacFloatRange x, QacFloatRange y);

// The integer ranges of an array node's elements, sorted by lower bound with
// equal lower bounds in array order, in scratch taken from the evaluator's
// arena; give it back with freeBlock(ranges, n * sizeof(QacIntRange)).
QacIntRange* QacLaSortedIntRanges(const QacLaObject* array, QacLaModelEvaluator* ev, long& n);
