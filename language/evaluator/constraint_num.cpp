#include "language/evaluator/constraint_num.h"
#include "language/evaluator/normalizer.h"

#include "language/arrays/map.h"
#include "language/evaluator/leaf_nodes.h"

// --- bases ---

void QorEvalNumUnaryCtI::normalize(QorEvalNormalizer& normalizer) { x->normalize(normalizer); }

void QorEvalNumUnaryCtI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, x);
}

void QorEvalNumUnaryCtI::post() { x->addObserver(this); }

void QorEvalNumUnaryCtI::metaPost(QorEvalExprI* observer) { x->addObserver(observer); }

void QorEvalNumBinaryCtI::normalize(QorEvalNormalizer& normalizer) {
  x->normalize(normalizer);
  y->normalize(normalizer);
}

void QorEvalNumBinaryCtI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, x);
  visitor->visitChildren(this, y);
}

void QorEvalNumBinaryCtI::post() {
  x->addObserver(this);
  y->addObserver(this);
}

void QorEvalNumBinaryCtI::metaPost(QorEvalExprI* observer) {
  x->addObserver(observer);
  y->addObserver(observer);
}

// Comparisons that may become tuple-request conditions offer themselves to
// the normaliser, which normalises their sides in any case.
void QorEvalNumEqI::normalize(QorEvalNormalizer& normalizer) { normalizer.acceptSlicer(this, x, y); }

namespace {
void boundSlicer(QorEvalNormalizer& n, QorEvalConstraintI* ct, QorEvalNumExprI* x, QorEvalNumExprI* y,
                 long kindRight, long kindLeft) {
  if (y->isConst())
    n.acceptSlicer(ct, x, y->getLB(), kindRight);
  else if (x->isConst())
    n.acceptSlicer(ct, y, x->getLB(), kindLeft);
  else {
    x->normalize(n);
    y->normalize(n);
  }
}
}  // namespace

void QorEvalNumLeI::normalize(QorEvalNormalizer& normalizer) {
  boundSlicer(normalizer, this, x, y, QorEvalNormalizer::LessOrEqual, QorEvalNormalizer::GreaterOrEqual);
}
void QorEvalNumGeI::normalize(QorEvalNormalizer& normalizer) {
  boundSlicer(normalizer, this, x, y, QorEvalNormalizer::GreaterOrEqual, QorEvalNormalizer::LessOrEqual);
}

namespace {
inline void SetTruth(QorEvalConstraintI* c, bool isFalse, bool isTrue) {
  c->min = 0;
  c->max = 1;
  if (isFalse)
    c->max = 0;
  else if (isTrue)
    c->min = 1;
}

inline bool AllEqual(double a, double b, double c, double d) { return a == b && b == c && c == d; }

template <class T>
T* NewNode(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* x, QorEvalNumExprI* y) {
  return QorEvalNew<T>(ev->nodeAllocator, ev, e, x, y);
}
}  // namespace

// --- lb <= x <= ub ---

void QorEvalFloatRangeI::computeRange() {
  double xl = x->getLB(), xu = x->getUB();
  SetTruth(this, ub < xl || lb > xu, lb <= xl && xu <= ub);
}

void QorEvalFloatRangeI::propagate() { x->setRange(lb, ub); }

QorEvalConstraintI* QorEvalFloatRangeI::makeOpposite() {
  if (lb != ub) return nullptr;
  auto* c = QorEvalNew<QorEvalFloatConstI>(evaluator->nodeAllocator, evaluator, nullptr, ub);
  return NewNode<QorEvalNumNeqI>(evaluator, extractable, x, c);
}

// --- L <= X <= U ---

void QorEvalNumRangeWithExprBoundsI::normalize(QorEvalNormalizer& normalizer) {
  lower->normalize(normalizer);
  ranged->normalize(normalizer);
  upper->normalize(normalizer);
}

void QorEvalNumRangeWithExprBoundsI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, lower);
  visitor->visitChildren(this, ranged);
  visitor->visitChildren(this, upper);
}

void QorEvalNumRangeWithExprBoundsI::post() { metaPost(this); }

void QorEvalNumRangeWithExprBoundsI::metaPost(QorEvalExprI* observer) {
  lower->addObserver(observer);
  ranged->addObserver(observer);
  upper->addObserver(observer);
}

void QorEvalNumRangeWithExprBoundsI::computeRange() {
  double L = lower->getLB(), U = upper->getUB();
  double xl = ranged->getLB(), xu = ranged->getUB();
  SetTruth(this, U < xl || L > xu, L <= xl && xu <= U);
}

void QorEvalNumRangeWithExprBoundsI::propagate() {
  double L = lower->getLB();
  double U = upper->getUB();
  ranged->setRange(L, U);
}

// --- comparisons ---

void QorEvalNumEqI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  SetTruth(this, xl > yu || xu < yl, AllEqual(xl, xu, yl, yu));
}

void QorEvalNumNeqI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  min = 0;
  max = 1;
  if (xl > yu || xu < yl)
    min = 1;
  else if (AllEqual(xl, xu, yl, yu))
    max = 0;
}

void QorEvalNumLTI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  SetTruth(this, xl >= yu, xu < yl);
}

void QorEvalNumGTI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  SetTruth(this, xu <= yl, xl > yu);
}

void QorEvalNumLeI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  SetTruth(this, xl > yu, xu <= yl);
}

void QorEvalNumGeI::computeRange() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  SetTruth(this, xu < yl, xl >= yu);
}

void QorEvalNumEqI::propagate() {
  try {
    x->setRange(y->getLB(), y->getUB());
    y->setRange(x->getLB(), x->getUB());
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

void QorEvalNumNeqI::propagate() {
  double xl = x->getLB(), xu = x->getUB(), yl = y->getLB(), yu = y->getUB();
  if (AllEqual(xl, xu, yl, yu)) fail();
}

void QorEvalNumLTI::propagate() {
  try {
    x->setUB(y->getUB());
    y->setLB(x->getLB());
    if (x->isBound() && y->isBound() && x->getLB() >= y->getLB()) fail();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

void QorEvalNumGTI::propagate() {
  try {
    x->setLB(y->getLB());
    y->setUB(x->getUB());
    if (x->isBound() && y->isBound() && x->getLB() <= y->getLB()) fail();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

void QorEvalNumLeI::propagate() {
  try {
    x->setUB(y->getUB());
    y->setLB(x->getLB());
    if (x->isBound() && y->isBound() && x->getLB() > y->getLB()) fail();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

void QorEvalNumGeI::propagate() {
  try {
    x->setLB(y->getLB());
    y->setUB(x->getUB());
    if (x->isBound() && y->isBound() && x->getLB() < y->getLB()) fail();
  } catch (const QorMapOutOfBoundException&) {
    fail();
  }
}

QorEvalConstraintI* QorEvalNumEqI::makeOpposite() { return NewNode<QorEvalNumNeqI>(evaluator, extractable, x, y); }
QorEvalConstraintI* QorEvalNumNeqI::makeOpposite() { return NewNode<QorEvalNumEqI>(evaluator, extractable, x, y); }
QorEvalConstraintI* QorEvalNumLTI::makeOpposite() { return NewNode<QorEvalNumGeI>(evaluator, extractable, x, y); }
QorEvalConstraintI* QorEvalNumGTI::makeOpposite() { return NewNode<QorEvalNumLeI>(evaluator, extractable, x, y); }
QorEvalConstraintI* QorEvalNumLeI::makeOpposite() { return NewNode<QorEvalNumGTI>(evaluator, extractable, x, y); }
QorEvalConstraintI* QorEvalNumGeI::makeOpposite() { return NewNode<QorEvalNumLTI>(evaluator, extractable, x, y); }

// --- membership ---

namespace {
// Whether some value lies in [lo, hi]; scans in index order.
bool AnyValueIn(const QorNumArray& values, double lo, double hi) {
  long n = values.getSize();
  for (long i = 0; i < n; ++i) {
    double v = values[i];
    if (lo <= v && v <= hi) return true;
  }
  return false;
}
}  // namespace

void QorEvalNumArrayMemberI::computeRange() {
  double xl = x->getLB(), xu = x->getUB();
  bool some = AnyValueIn(values, xl, xu);
  SetTruth(this, !some, some && x->isBound());
}

void QorEvalNumArrayNotMemberI::computeRange() {
  double xl = x->getLB(), xu = x->getUB();
  bool some = AnyValueIn(values, xl, xu);
  SetTruth(this, some && x->isBound(), !some);
}

void QorEvalNumArrayMemberI::propagate() {
  double lo = x->getLB(), hi = x->getUB();
  double newLo = hi, newHi = lo;
  long count = 0;
  long n = values.getSize();
  for (long i = 0; i < n; ++i) {
    double v = values[i];
    if (lo <= v && v <= hi) {
      ++count;
      if (v < newLo) newLo = v;
      if (v > newHi) newHi = v;
    }
  }
  if (count == 0) fail();
  x->setRange(newLo, newHi);
}

void QorEvalNumArrayNotMemberI::propagate() {
  double lo = x->getLB(), hi = x->getUB();
  long count = 0;
  long n = values.getSize();
  for (long i = 0; i < n; ++i) {
    double v = values[i];
    double l = lo, h = hi;
    if (l <= v && v <= h) ++count;
    if (v == l) lo = l + 1.0;
    if (v == h) hi = h - 1.0;
  }
  if (count != 0 && x->isBound()) fail();
  x->setRange(lo, hi);
}

QorEvalConstraintI* QorEvalNumArrayMemberI::makeOpposite() {
  return QorEvalNew<QorEvalNumArrayNotMemberI>(evaluator->nodeAllocator, evaluator, extractable, x, values);
}

QorEvalConstraintI* QorEvalNumArrayNotMemberI::makeOpposite() {
  return QorEvalNew<QorEvalNumArrayMemberI>(evaluator->nodeAllocator, evaluator, extractable, x, values);
}
