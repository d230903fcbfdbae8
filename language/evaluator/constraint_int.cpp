#include "language/evaluator/constraint_int.h"

#include "language/arrays/map.h"
#include "language/evaluator/normalizer.h"

void QorEvalIntBinaryCtI::normalize(QorEvalNormalizer& normalizer) {
  x->normalize(normalizer);
  y->normalize(normalizer);
}

void QorEvalIntBinaryCtI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, x);
  visitor->visitChildren(this, y);
}

void QorEvalIntBinaryCtI::post() {
  x->addObserver(this);
  y->addObserver(this);
}

void QorEvalIntBinaryCtI::metaPost(QorEvalExprI* observer) {
  x->addObserver(observer);
  y->addObserver(observer);
}

// An equality may become a tuple-request condition.
void QorEvalIntEqI::normalize(QorEvalNormalizer& normalizer) { normalizer.acceptSlicer(this, x, y); }

void QorEvalIntEqI::computeRange() {
  long xl = x->getMin(), xu = x->getMax(), yl = y->getMin(), yu = y->getMax();
  min = 0;
  max = 1;
  if (yu < xl || xu < yl)
    max = 0;
  else if (xl == xu && xu == yl && yl == yu)
    min = 1;
}

void QorEvalIntNeqI::computeRange() {
  long xl = x->getMin(), xu = x->getMax(), yl = y->getMin(), yu = y->getMax();
  min = 0;
  max = 1;
  if (yu < xl || xu < yl)
    min = 1;
  else if (xl == xu && xu == yl && yl == yu)
    max = 0;
}

void QorEvalIntEqI::propagate() {
  try {
    x->setRange(y->getMin(), y->getMax());
    y->setRange(x->getMin(), x->getMax());
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

// A bound side takes its value off the other side's ends; a value strictly
// inside the other range removes nothing.
void QorEvalIntNeqI::propagate() {
  try {
    if (x->getMin() == x->getMax()) {
      long v = x->getMin();
      if (v == y->getMin())
        y->setMin(v + 1);
      else if (v == y->getMax())
        y->setMax(v - 1);
    }
    if (y->getMin() == y->getMax()) {
      long w = y->getMin();
      if (w == x->getMin())
        x->setMin(w + 1);
      else if (w == x->getMax())
        x->setMax(w - 1);
    }
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

QorEvalConstraintI* QorEvalIntEqI::makeOpposite() {
  return QorEvalNew<QorEvalIntNeqI>(evaluator->nodeAllocator, evaluator, extractable, x, y);
}

QorEvalConstraintI* QorEvalIntNeqI::makeOpposite() {
  return QorEvalNew<QorEvalIntEqI>(evaluator->nodeAllocator, evaluator, extractable, x, y);
}
