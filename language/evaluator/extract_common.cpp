#include "language/evaluator/extract_common.h"

#include <cmath>
#include <limits>

#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

QorEvalExprI* QorEvalGetExpr(const QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object) {
  return evaluator->getExpr(object);
}

QorEvalExprI* QorEvalChild(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* child) {
  evaluator->extract(child);
  return evaluator->getExpr(child);
}

QorEvalIntExprI* QorEvalIntConst(QorAdvModelEvaluatorI* evaluator, long value, const QorExtractableI* owner) {
  return evaluator->getOrMakeIntConst(value, owner);
}

QorEvalNumExprI* QorEvalNumConst(QorAdvModelEvaluatorI* evaluator, double value, const QorExtractableI* owner) {
  return evaluator->getOrMakeNumConst(value, owner);
}

QorEvalExprI* QorEvalSymbolConst(QorAdvModelEvaluatorI* evaluator, QorSymbolI* symbol, const QorExtractableI* owner) {
  return evaluator->getOrMakeSymbolConst(symbol, owner);
}

QorEvalConstraintI* QorEvalTrue(QorAdvModelEvaluatorI* evaluator) { return evaluator->getTrue(); }
QorEvalConstraintI* QorEvalFalse(QorAdvModelEvaluatorI* evaluator) { return evaluator->getFalse(); }

namespace {
bool isConstConstraint(const QorEvalExprI* node, long value) {
  if (!node || !node->isType(QorEvalConstConstraintI::GetTypeInfo())) return false;
  const auto* c = static_cast<const QorEvalConstConstraintI*>(node);
  return c->min == value && c->max == value;
}
}  // namespace

bool QorEvalIsTrueNode(QorAdvModelEvaluatorI* evaluator, const QorEvalExprI* node) {
  return node && node == evaluator->getTrue();
}
bool QorEvalIsFalseNode(QorAdvModelEvaluatorI* evaluator, const QorEvalExprI* node) {
  return node && node == evaluator->getFalse();
}

bool QorEvalIsConst(const QorEvalExprI* node) {
  if (!node) return false;
  if (node->isConst()) return true;
  return isConstConstraint(node, 0) || isConstConstraint(node, 1);
}

double QorEvalConstValue(QorEvalExprI* node) { return static_cast<QorEvalNumExprI*>(node)->getLB(); }

QorEvalIntExprI* QorEvalBuildIntTimes(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                      QorEvalIntExprI* a, QorEvalIntExprI* b) {
  return evaluator->buildIntTimes(QorEvalMutable(object), a, b);
}

QorEvalNumExprI* QorEvalBuildNumTimes(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                      QorEvalNumExprI* a, QorEvalNumExprI* b) {
  return evaluator->buildNumTimes(QorEvalMutable(object), a, b);
}

QorEvalIntExprI* QorEvalBuildIntDiv(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalIntExprI* a, QorEvalIntExprI* b) {
  return evaluator->buildIntDiv(QorEvalMutable(object), a, b);
}

QorEvalNumExprI* QorEvalBuildNumDiv(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalNumExprI* a, QorEvalNumExprI* b) {
  return evaluator->buildNumDiv(QorEvalMutable(object), a, b);
}

QorEvalIntExprI* QorEvalBuildIntSum(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalIntExprI* a, QorEvalIntExprI* b) {
  return evaluator->buildIntSum(QorEvalMutable(object), a, b);
}

QorEvalNumExprI* QorEvalBuildNumSum(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalNumExprI* a, QorEvalNumExprI* b) {
  return evaluator->buildNumSum(QorEvalMutable(object), a, b);
}

QorEvalIntExprI* QorEvalBuildIntSumArray(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object, long n,
                                         QorEvalIntExprI** nodes) {
  return evaluator->buildIntSumArray(QorEvalMutable(object), n, nodes);
}

QorEvalNumExprI* QorEvalBuildFloatSumArray(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                           long n, QorEvalNumExprI** nodes) {
  return evaluator->buildFloatSumArray(QorEvalMutable(object), n, nodes);
}

QorEvalConstraintI* QorEvalExtractRange(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object, double lb,
                                        double ub, const QorNumExprI* expr) {
  return evaluator->extractRange(object, lb, ub, expr);
}

namespace {
QorEvalSolutionValueReader solutionValueReader = nullptr;
}

void QorEvalSetSolutionValueReader(QorEvalSolutionValueReader reader) { solutionValueReader = reader; }
QorEvalSolutionValueReader QorEvalGetSolutionValueReader() { return solutionValueReader; }
