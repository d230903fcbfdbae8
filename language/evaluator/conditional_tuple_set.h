// Conditional tuple sets, condition ? then : else: the value is the chosen
// branch's tuple set, shared, not owned.
#pragma once

#include "language/evaluator/extract_conditional.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"

class QorEvalConditionalTupleSetExprI : public QorEvalConditionalSetI<QorEvalTupleSetExprI> {
  QOR_RTTI_DECL(QorEvalConditionalTupleSetExprI, QorEvalTupleSetExprI)
 public:
  using QorEvalConditionalSetI::QorEvalConditionalSetI;
  void computeValue() override;
  void setValueInternal(void* v) override;
};

// A tuple chosen by the condition; unbound while the condition or the branch is.
class QorEvalConditionalTupleExprI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalConditionalTupleExprI, QorEvalTupleExprI)
 public:
  QorEvalConditionalTupleExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition,
                               QorEvalTupleExprI* thenExpr, QorEvalTupleExprI* elseExpr, QorExtractableI* object);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  QorEvalTupleExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalTupleExprI* thenExpr;
  QorEvalTupleExprI* elseExpr;
};

QorEvalExprI* QorEvalExtractConditionalTuple(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                             const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                             const QorExtractableI* elseExpr);

template <class X>
QorEvalExprI* QorEvalExtractConditionalTupleOf(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalTuple(evaluator, object, object->getCondition(), object->getThen(),
                                        object->getElse());
}

template <class TupleX>
void QorEvalRegisterConditionalTupleExtractor(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<TupleX, QorEvalExtractConditionalTupleOf<TupleX>>(table);
}

// A constant condition gives the chosen branch's node.
QorEvalExprI* QorEvalExtractConditionalTupleSet(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                                const QorExtractableI* condition, const QorExtractableI* thenSet,
                                                const QorExtractableI* elseSet);

template <class X>
QorEvalExprI* QorEvalExtractConditionalTupleSetOf(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalTupleSet(evaluator, object, object->getCondition(), object->getThen(),
                                           object->getElse());
}

template <class TupleSetX>
void QorEvalRegisterConditionalTupleSetExtractor(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<TupleSetX, QorEvalExtractConditionalTupleSetOf<TupleSetX>>(table);
}
