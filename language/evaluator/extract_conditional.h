// Conditional numbers: condition ? then : else over integer or float
// branches, their eval nodes and the extraction that folds a constant
// condition. The modelling classes live in a layer above the evaluator; it
// registers them with QorEvalRegisterConditionalExtractors.
// TEMPORARY home of the two nodes: they belong with the evaluator's
// conditional and post-solve value nodes.
#pragma once

#include "language/evaluator/extract_common.h"

class QorEvalConditionalIntExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalConditionalIntExprI, QorEvalIntExprI)
 public:
  QorEvalConditionalIntExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalIntExprI* thenExpr,
                             QorEvalIntExprI* elseExpr, QorExtractableI* object);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalIntExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalIntExprI* thenExpr;
  QorEvalIntExprI* elseExpr;
};

class QorEvalConditionalNumExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalConditionalNumExprI, QorEvalFloatExprI)
 public:
  QorEvalConditionalNumExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalNumExprI* thenExpr,
                             QorEvalNumExprI* elseExpr, QorExtractableI* object);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  QorEvalNumExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalNumExprI* thenExpr;
  QorEvalNumExprI* elseExpr;
};

// A string chosen by the condition; unbound while the condition is.
class QorEvalConditionalSymbolExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalConditionalSymbolExprI, QorEvalAnyExprI)
 public:
  QorEvalConditionalSymbolExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalAnyExprI* thenExpr,
                                QorEvalAnyExprI* elseExpr, QorExtractableI* object);
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  long getAbsoluteIndex(QorMapI* map) override;
  QorEvalAnyExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalAnyExprI* thenExpr;
  QorEvalAnyExprI* elseExpr;
};

// The extraction of a conditional string, folded like a number's.
QorEvalExprI* QorEvalExtractConditionalSymbol(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr);

template <class X>
QorEvalExprI* QorEvalExtractConditionalSym(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalSymbol(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse());
}

// The extraction of a conditional number: the condition first; a constant
// condition of exactly 1 gives the then-branch's node, any other constant
// the else-branch's (the other branch is not extracted); otherwise both
// branches, then the conditional node.
QorEvalExprI* QorEvalExtractConditionalNumber(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr, bool integer);

template <class X>
QorEvalExprI* QorEvalExtractConditionalInt(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalNumber(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse(), true);
}

template <class X>
QorEvalExprI* QorEvalExtractConditionalNum(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalNumber(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse(), false);
}

// Registers the extractors of the integer, float and string conditional classes.
template <class IntX, class NumX, class SymX>
void QorEvalRegisterConditionalExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<IntX, QorEvalExtractConditionalInt<IntX>>(table);
  QorEvalRegisterExtractor<NumX, QorEvalExtractConditionalNum<NumX>>(table);
  QorEvalRegisterExtractor<SymX, QorEvalExtractConditionalSym<SymX>>(table);
}
