// Evaluation of float expressions, float comparisons and float-to-integer
// conversions on the values held by a model evaluator.
#pragma once

class QacLaObject;
class QacLaModelEvaluator;
class QacLaSignatureFamilies;

// The data objects' evaluations, called from their signatures.
void QacLaEvalConstant(const QacLaObject* node, QacLaModelEvaluator* evaluator);
void QacLaEvalIntVar(const QacLaObject* node, QacLaModelEvaluator* evaluator);
void QacLaEvalFloatVar(const QacLaObject* node, QacLaModelEvaluator* evaluator);
void QacLaEvalTruth(const QacLaObject* node, QacLaModelEvaluator* evaluator, bool value);

// The classes whose only built slot is evaluate.
void QacLaRegisterFloatEvaluations(QacLaSignatureFamilies& families);
