// Conditional tuple sets, condition ? then : else: the value is the chosen
// branch's tuple set, shared, not owned.
#pragma once

#include "language/evaluator/extract_conditional.h"
#include "language/evaluator/tuple_set_nodes.h"

class QorEvalConditionalTupleSetExprI : public QorEvalConditionalSetI<QorEvalTupleSetExprI> {
  QOR_RTTI_DECL(QorEvalConditionalTupleSetExprI, QorEvalTupleSetExprI)
 public:
  using QorEvalConditionalSetI::QorEvalConditionalSetI;
  void computeValue() override;
  void setValueInternal(void* v) override;
};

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
