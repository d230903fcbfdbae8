#include "language/evaluator/constraint_logic.h"

#include <cstring>

#include "language/arrays/map.h"

// --- constants ---

QorEvalConstConstraintI::QorEvalConstConstraintI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long value)
    : QorEvalConstraintI(ev, e) {
  min = max = value ? 1 : 0;
}

QorEvalConstConstraintI::QorEvalConstConstraintI(QorAdvModelEvaluatorI* ev) : QorEvalConstraintI(ev, nullptr) {}

QorEvalConstConstraintI* QorEvalConstConstraintI::MakeDefault(QorAdvModelEvaluatorI* ev) {
  return new (ev->workAllocator->allocate(sizeof(QorEvalConstConstraintI))) QorEvalConstConstraintI(ev);
}

QorEvalConstraintI* QorEvalConstConstraintI::makeOpposite() {
  if (min == 0 && max == 1) return this;
  return QorEvalNew<QorEvalConstConstraintI>(evaluator->nodeAllocator, evaluator, extractable, min ? 0L : 1L);
}

void QorEvalConstConstraintI::propagate() {
  if (max == 0) fail();
}

// --- child arrays ---

QorEvalLogicalArrayCt::QorEvalLogicalArrayCt(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long cap)
    : QorEvalConstraintI(ev, e), capacity(cap > 0 ? cap : 0), count(0), children(nullptr) {
  if (capacity > 0) {
    children = static_cast<QorEvalConstraintI**>(
        evaluator->nodeAllocator->allocate(static_cast<size_t>(capacity) * sizeof(QorEvalConstraintI*)));
    std::memset(children, 0, static_cast<size_t>(capacity) * sizeof(QorEvalConstraintI*));
  }
}

void QorEvalLogicalArrayCt::checkSize(long n) {
  if (capacity >= n) return;
  // Doubling never leaves 0: an empty node starts at the requested size.
  long length = capacity > 0 ? capacity : n;
  while (length < n) length *= 2;
  auto** grown = static_cast<QorEvalConstraintI**>(
      evaluator->nodeAllocator->allocate(static_cast<size_t>(length) * sizeof(QorEvalConstraintI*)));
  if (count) std::memcpy(grown, children, static_cast<size_t>(count) * sizeof(QorEvalConstraintI*));
  for (long i = count; i < length; ++i) grown[i] = nullptr;
  children = grown;
  capacity = n;
}

void QorEvalLogicalArrayCt::append(QorEvalConstraintI* c, const char* who) {
  if (count >= capacity) throw QorWrongUsage(who, 0);
  children[count++] = c;
}

void QorEvalLogicalArrayCt::remove(QorEvalConstraintI* c) {
  for (long i = 0; i < count; ++i) {
    if (children[i] != c) continue;
    for (long j = i + 1; j < count; ++j) children[j - 1] = children[j];
    children[--count] = nullptr;
    return;
  }
}

void QorEvalLogicalArrayCt::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < count; ++i) children[i]->normalize(normalizer);
}

void QorEvalLogicalArrayCt::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (long i = 0; i < count; ++i) visitor->visitChildren(this, children[i]);
}

void QorEvalLogicalArrayCt::post() {
  for (long i = 0; i < count; ++i) children[i]->addObserver(this);
}

void QorEvalLogicalArrayCt::metaPost(QorEvalExprI* observer) {
  for (long i = 0; i < count; ++i) children[i]->metaPost(observer);
}

QorEvalConstraintI** QorEvalLogicalArrayCt::childOpposites() {
  auto** opposites = static_cast<QorEvalConstraintI**>(
      evaluator->nodeAllocator->allocate(static_cast<size_t>(count > 0 ? count : 1) * sizeof(QorEvalConstraintI*)));
  for (long i = 0; i < count; ++i) {
    opposites[i] = children[i]->getOpposite();
    if (!opposites[i]) return nullptr;
  }
  return opposites;
}

// --- conjunction ---

void QorEvalAndI::computeRange() {
  min = 0;
  max = 1;
  bool allTrue = true;
  for (long i = 0; i < count; ++i) {
    QorEvalConstraintI* c = children[i];
    c->refresh();
    if (c->max == 0) {
      max = 0;
      return;
    }
    if (c->min != 1) allTrue = false;
  }
  if (allTrue) min = 1;
}

void QorEvalAndI::propagate() {
  try {
    for (long i = 0; i < count; ++i) children[i]->propagate();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

QorEvalConstraintI* QorEvalAndI::makeOpposite() {
  QorEvalConstraintI** opposites = childOpposites();
  if (!opposites) return nullptr;
  auto* o = QorEvalNew<QorEvalOrI>(evaluator->nodeAllocator, evaluator, extractable, count);
  for (long i = 0; i < count; ++i) o->add(opposites[i]);
  return o;
}

// --- disjunction ---

void QorEvalOrI::computeRange() {
  min = 0;
  max = 1;
  bool allFalse = true;
  for (long i = 0; i < count; ++i) {
    QorEvalConstraintI* c = children[i];
    c->refresh();
    if (c->min == 1) {
      min = 1;
      return;
    }
    if (c->max != 0) allFalse = false;
  }
  if (allFalse) max = 0;
}

void QorEvalOrI::propagate() {
  if (count == 0) fail();
  long open = 0;
  QorEvalConstraintI* last = nullptr;
  try {
    for (long i = 0; i < count; ++i) {
      QorEvalConstraintI* c = children[i];
      c->refresh();
      if (c->min == 1) return;
      if (c->max != 0) {
        ++open;
        last = c;
      }
    }
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
  if (open == 0) fail();
  if (open == 1) last->propagate();
}

QorEvalConstraintI* QorEvalOrI::makeOpposite() {
  QorEvalConstraintI** opposites = childOpposites();
  if (!opposites) return nullptr;
  auto* a = QorEvalNew<QorEvalAndI>(evaluator->nodeAllocator, evaluator, extractable, count);
  for (long i = 0; i < count; ++i) a->add(opposites[i]);
  return a;
}

// --- negation ---

void QorEvalNotI::normalize(QorEvalNormalizer& normalizer) { child->normalize(normalizer); }

void QorEvalNotI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, child);
}

void QorEvalNotI::post() { child->addObserver(this); }

void QorEvalNotI::metaPost(QorEvalExprI* observer) { child->metaPost(observer); }

void QorEvalNotI::computeRange() {
  min = 0;
  max = 1;
  child->refresh();
  if (child->max == 0)
    min = 1;
  else if (child->min == 1)
    max = 0;
}

void QorEvalNotI::propagate() {
  try {
    if (child->isTrue()) fail();
    child->setMax(0L);
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

// --- condition ? then : else ---

QorEvalConditionalConstraintI::QorEvalConditionalConstraintI(QorAdvModelEvaluatorI* ev, QorExtractableI* e,
                                                             QorEvalIntExprI* cond, QorEvalConstraintI* t,
                                                             QorEvalConstraintI* f)
    : QorEvalConstraintI(ev, e), condition(cond), thenCt(t), elseCt(f) {
  condition->addObserver(this);
}

void QorEvalConditionalConstraintI::normalize(QorEvalNormalizer& normalizer) {
  condition->normalize(normalizer);
  thenCt->normalize(normalizer);
  elseCt->normalize(normalizer);
}

void QorEvalConditionalConstraintI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, condition);
  visitor->visitChildren(this, thenCt);
  visitor->visitChildren(this, elseCt);
}

void QorEvalConditionalConstraintI::post() {
  thenCt->addObserver(this);
  elseCt->addObserver(this);
}

void QorEvalConditionalConstraintI::metaPost(QorEvalExprI* observer) {
  thenCt->metaPost(observer);
  elseCt->metaPost(observer);
}

void QorEvalConditionalConstraintI::computeRange() {
  min = 0;
  max = 1;
  if (!condition->isBound()) return;
  QorEvalConstraintI* chosen = condition->getMin() == 1 ? thenCt : elseCt;
  chosen->refresh();
  min = chosen->min;
  max = chosen->max;
}

void QorEvalConditionalConstraintI::propagate() {
  try {
    if (!condition->isBound()) return;
    (condition->getMin() == 1 ? thenCt : elseCt)->propagate();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

void QorEvalConditionalConstraintI::assertMetaFailed() {
  thenCt->assertFailed(thenCt->extractable);
  elseCt->assertFailed(elseCt->extractable);
}

void QorEvalAndI::assertMetaFailed() {
  for (long i = 0; i < count; ++i) children[i]->assertFailed(children[i]->extractable);
}
