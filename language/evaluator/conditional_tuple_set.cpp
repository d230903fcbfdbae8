#include "language/evaluator/conditional_tuple_set.h"

void QorEvalConditionalTupleSetExprI::computeValue() {
  QorEvalExprI* branch = chosen();
  value = branch && branch->isCollectionBound() ? static_cast<QorEvalTupleSetExprI*>(branch)->getTupleSet() : nullptr;
}

void QorEvalConditionalTupleSetExprI::setValueInternal(void* v) {
  if (v != value) fail();
}

QorEvalExprI* QorEvalExtractConditionalTupleSet(QorAdvModelEvaluatorI* ev, const QorExtractableI* object,
                                                const QorExtractableI* condition, const QorExtractableI* thenSet,
                                                const QorExtractableI* elseSet) {
  QorEvalIntExprI* c = QorEvalIntChild(ev, condition);
  if (QorEvalIsConst(c)) return QorEvalChild(ev, c->getLB() == 1.0 ? thenSet : elseSet);
  QorEvalExprI* t = QorEvalChild(ev, thenSet);
  QorEvalExprI* e = QorEvalChild(ev, elseSet);
  if (!t->isType(QorEvalTupleSetExprI::GetTypeInfo()) || !e->isType(QorEvalTupleSetExprI::GetTypeInfo()))
    throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalConditionalTupleSetExprI>(ev, c, t, e, QorEvalMutable(object));
}
