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

QorEvalConditionalTupleExprI::QorEvalConditionalTupleExprI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* c,
                                                           QorEvalTupleExprI* t, QorEvalTupleExprI* e,
                                                           QorExtractableI* object)
    : QorEvalTupleExprI(ev, object), condition(c), thenExpr(t), elseExpr(e) {
  condition->addObserver(this);
  thenExpr->addObserver(this);
  elseExpr->addObserver(this);
}

void QorEvalConditionalTupleExprI::normalize(QorEvalNormalizer& normalizer) {
  condition->normalize(normalizer);
  thenExpr->normalize(normalizer);
  elseExpr->normalize(normalizer);
}

void QorEvalConditionalTupleExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, condition);
  visitor->visitChildren(this, thenExpr);
  visitor->visitChildren(this, elseExpr);
}

QorEvalTupleExprI* QorEvalConditionalTupleExprI::chosen() {
  if (!condition->isBound()) return nullptr;
  return condition->getMin() == 1 ? thenExpr : elseExpr;
}

void QorEvalConditionalTupleExprI::computeValue() {
  QorEvalTupleExprI* branch = chosen();
  value = branch ? branch->getTupleValue() : nullptr;
}

void QorEvalConditionalTupleExprI::setValueInternal(void* v) {
  if (QorEvalTupleExprI* branch = chosen()) branch->setValue(v);
}

QorEvalExprI* QorEvalExtractConditionalTuple(QorAdvModelEvaluatorI* ev, const QorExtractableI* object,
                                             const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                             const QorExtractableI* elseExpr) {
  QorEvalIntExprI* c = QorEvalIntChild(ev, condition);
  if (QorEvalIsConst(c)) return QorEvalChild(ev, c->getLB() == 1.0 ? thenExpr : elseExpr);
  QorEvalExprI* t = QorEvalChild(ev, thenExpr);
  QorEvalExprI* e = QorEvalChild(ev, elseExpr);
  if (!t->isType(QorEvalTupleExprI::GetTypeInfo()) || !e->isType(QorEvalTupleExprI::GetTypeInfo()))
    throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalConditionalTupleExprI>(ev, c, static_cast<QorEvalTupleExprI*>(t),
                                                   static_cast<QorEvalTupleExprI*>(e), QorEvalMutable(object));
}
