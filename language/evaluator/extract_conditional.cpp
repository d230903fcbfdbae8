#include "language/evaluator/extract_conditional.h"

#include "modelling/collections/collection.h"

#include <algorithm>

namespace {
// A bound condition selects: exactly 1 the then-branch, anything else the else-branch.
int choice(QorEvalIntExprI* condition) {
  if (!condition->isBound()) return -1;
  return condition->getMin() == 1 ? 1 : 0;
}
}  // namespace

QorEvalConditionalIntExprI::QorEvalConditionalIntExprI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* c,
                                                       QorEvalIntExprI* t, QorEvalIntExprI* e,
                                                       QorExtractableI* object)
    : QorEvalIntExprI(ev, object), condition(c), thenExpr(t), elseExpr(e) {
  condition->addObserver(this);
  thenExpr->addObserver(this);
  elseExpr->addObserver(this);
}

void QorEvalConditionalIntExprI::normalize(QorEvalNormalizer& normalizer) {
  condition->normalize(normalizer);
  thenExpr->normalize(normalizer);
  elseExpr->normalize(normalizer);
}

void QorEvalConditionalIntExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, condition);
  visitor->visitChildren(this, thenExpr);
  visitor->visitChildren(this, elseExpr);
}

QorEvalIntExprI* QorEvalConditionalIntExprI::chosen() {
  int c = choice(condition);
  return c < 0 ? nullptr : (c ? thenExpr : elseExpr);
}

void QorEvalConditionalIntExprI::computeRange() {
  if (QorEvalIntExprI* branch = chosen()) {
    min = branch->getMin();
    max = branch->getMax();
    return;
  }
  min = std::min(thenExpr->getMin(), elseExpr->getMin());
  max = std::max(thenExpr->getMax(), elseExpr->getMax());
}

void QorEvalConditionalIntExprI::setRangeInternal(long lo, long hi) {
  if (QorEvalIntExprI* branch = chosen()) branch->setRange(lo, hi);
}

QorEvalConditionalNumExprI::QorEvalConditionalNumExprI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* c,
                                                       QorEvalNumExprI* t, QorEvalNumExprI* e,
                                                       QorExtractableI* object)
    : QorEvalFloatExprI(ev, object), condition(c), thenExpr(t), elseExpr(e) {
  condition->addObserver(this);
  thenExpr->addObserver(this);
  elseExpr->addObserver(this);
}

void QorEvalConditionalNumExprI::normalize(QorEvalNormalizer& normalizer) {
  condition->normalize(normalizer);
  thenExpr->normalize(normalizer);
  elseExpr->normalize(normalizer);
}

void QorEvalConditionalNumExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, condition);
  visitor->visitChildren(this, thenExpr);
  visitor->visitChildren(this, elseExpr);
}

QorEvalNumExprI* QorEvalConditionalNumExprI::chosen() {
  int c = choice(condition);
  return c < 0 ? nullptr : (c ? thenExpr : elseExpr);
}

void QorEvalConditionalNumExprI::computeRange() {
  if (QorEvalNumExprI* branch = chosen()) {
    branch->getRange(lb, ub);
    return;
  }
  double tl = thenExpr->getLB(), el = elseExpr->getLB();
  double tu = thenExpr->getUB(), eu = elseExpr->getUB();
  lb = tl < el ? tl : el;
  ub = tu > eu ? tu : eu;
}

void QorEvalConditionalNumExprI::setRangeInternal(double lo, double hi) {
  if (QorEvalNumExprI* branch = chosen()) branch->setRange(lo, hi);
}

QorEvalExprI* QorEvalExtractConditionalNumber(QorAdvModelEvaluatorI* ev, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr, bool integer) {
  QorEvalIntExprI* c = QorEvalIntChild(ev, condition);
  if (QorEvalIsConst(c)) return QorEvalChild(ev, c->getLB() == 1.0 ? thenExpr : elseExpr);
  QorEvalNumExprI* t = QorEvalNumChild(ev, thenExpr);
  QorEvalNumExprI* e = QorEvalNumChild(ev, elseExpr);
  if (integer)
    return QorEvalMake<QorEvalConditionalIntExprI>(ev, c, static_cast<QorEvalIntExprI*>(t),
                                                   static_cast<QorEvalIntExprI*>(e), QorEvalMutable(object));
  return QorEvalMake<QorEvalConditionalNumExprI>(ev, c, t, e, QorEvalMutable(object));
}

QorEvalConditionalSymbolExprI::QorEvalConditionalSymbolExprI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* c,
                                                             QorEvalAnyExprI* t, QorEvalAnyExprI* e,
                                                             QorExtractableI* object)
    : QorEvalAnyExprI(ev, object), condition(c), thenExpr(t), elseExpr(e) {
  condition->addObserver(this);
  thenExpr->addObserver(this);
  elseExpr->addObserver(this);
}

void QorEvalConditionalSymbolExprI::normalize(QorEvalNormalizer& normalizer) {
  condition->normalize(normalizer);
  thenExpr->normalize(normalizer);
  elseExpr->normalize(normalizer);
}

void QorEvalConditionalSymbolExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, condition);
  visitor->visitChildren(this, thenExpr);
  visitor->visitChildren(this, elseExpr);
}

QorEvalAnyExprI* QorEvalConditionalSymbolExprI::chosen() {
  int c = choice(condition);
  return c < 0 ? nullptr : (c ? thenExpr : elseExpr);
}

void QorEvalConditionalSymbolExprI::computeValue() {
  QorEvalAnyExprI* branch = chosen();
  value = branch && branch->isBound() ? branch->getValue() : nullptr;
}

void QorEvalConditionalSymbolExprI::setValueInternal(void* v) {
  if (QorEvalAnyExprI* branch = chosen()) branch->setValue(v);
}

long QorEvalConditionalSymbolExprI::getAbsoluteIndex(QorMapI* map) {
  QorEvalAnyExprI* branch = chosen();
  if (!branch) throw QorModelEvaluator::Unbound(extractable);
  return branch->getAbsoluteIndex(map);
}

QorEvalExprI* QorEvalExtractConditionalSymbol(QorAdvModelEvaluatorI* ev, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr) {
  QorEvalIntExprI* c = QorEvalIntChild(ev, condition);
  if (QorEvalIsConst(c)) return QorEvalChild(ev, c->getLB() == 1.0 ? thenExpr : elseExpr);
  auto* t = static_cast<QorEvalAnyExprI*>(QorEvalChild(ev, thenExpr));
  auto* e = static_cast<QorEvalAnyExprI*>(QorEvalChild(ev, elseExpr));
  return QorEvalMake<QorEvalConditionalSymbolExprI>(ev, c, t, e, QorEvalMutable(object));
}

// --- sets ---

void QorEvalConditionalIntSetI::computeValue() {
  value = nullptr;
  QorEvalExprI* branch = chosen();
  if (branch && branch->isCollectionBound()) value = branch->getSubstitutionAsIntCollection();
}

void QorEvalConditionalIntSetI::releaseResources() {
  // The branch owns the set.
  QorEvalExprI::releaseResources();
  value = nullptr;
}

void QorEvalConditionalNumSetI::computeValue() {
  value = nullptr;
  QorEvalExprI* branch = chosen();
  if (branch && branch->isCollectionBound()) value = branch->getSubstitutionAsNumCollection();
}

void QorEvalConditionalNumSetI::releaseResources() {
  QorEvalExprI::releaseResources();
  value = nullptr;
}

void QorEvalConditionalSymbolSetI::computeValue() {
  value = nullptr;
  QorEvalExprI* branch = chosen();
  if (branch && branch->isCollectionBound()) value = branch->getSubstitutionAsAnyCollection();
}

QorEvalExprI* QorEvalExtractConditionalSet(QorAdvModelEvaluatorI* ev, const QorExtractableI* object,
                                           const QorExtractableI* condition, const QorExtractableI* thenSet,
                                           const QorExtractableI* elseSet, int kind) {
  QorEvalIntExprI* c = QorEvalIntChild(ev, condition);
  if (QorEvalIsConst(c)) return QorEvalChild(ev, c->getLB() == 1.0 ? thenSet : elseSet);
  QorEvalExprI* t = QorEvalChild(ev, thenSet);
  QorEvalExprI* e = QorEvalChild(ev, elseSet);
  if (kind == 0) return QorEvalMake<QorEvalConditionalIntSetI>(ev, c, t, e, QorEvalMutable(object));
  if (kind == 1) return QorEvalMake<QorEvalConditionalNumSetI>(ev, c, t, e, QorEvalMutable(object));
  return QorEvalMake<QorEvalConditionalSymbolSetI>(ev, c, t, e, QorEvalMutable(object));
}
