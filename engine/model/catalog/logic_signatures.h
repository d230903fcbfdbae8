// Truth values on a solution shared by the constraint overloads.
#pragma once

class QacLaObject;
class QacLaModelEvaluator;

// The value of a constraint whose truth the evaluator does not work out:
// undetermined, not fixed.
void QacLaEvalUndeterminedTruth(const QacLaObject* node, QacLaModelEvaluator* evaluator);
