#include "engine/core/constraints/comparison_builders.h"

#include "engine/core/constraints/comparisons.h"
#include "engine/core/views/eq_expr.h"

namespace {

QacZTRConstraintI* True(QacZTRIntExpI* e) { return e->getManager()->getTrueConstraint(); }
QacZTRConstraintI* False(QacZTRIntExpI* e) { return True(e)->getOpposite(); }

// Two expressions whose ranges each span two adjacent values.
bool TwoValued(const QacZTRIntExpI* a, const QacZTRIntExpI* b) {
  return a->getMax() - a->getMin() == 1 && b->getMax() - b->getMin() == 1;
}

QacZTRConstraint H(QacZTRConstraintI* c) { return QacZTRConstraint(c); }
QacZTRIntExpI* I(const QacZTRIntExp& e) { return e.getImpl(); }

}  // namespace

QacZTRConstraintI* QacEqCst(QacZTRIntExpI* e, long c) {
  if (!e->isVariable()) return QacCstExpressionEqConstraint(QacZTRIntExp(e), c);
  return new (e->getManager()) QacZTREqCstConstraint(e->getVariable(), c);
}

QacZTRConstraintI* QacNeqCst(QacZTRIntExpI* e, long c) {
  if (!e->isVariable()) return QacCstExpressionNEqConstraint(QacZTRIntExp(e), c);
  return new (e->getManager()) QacZTRNeqCstConstraint(e->getVariable(), c);
}

QacZTRConstraintI* QacLeCst(QacZTRIntExpI* e, long c, long swapped) {
  return new (e->getManager()) QacZTRLeCstConstraint(e->getVariable(), c, swapped);
}

QacZTRConstraintI* QacGeCst(QacZTRIntExpI* e, long c, long swapped) {
  return new (e->getManager()) QacZTRGeCstConstraint(e->getVariable(), c, swapped);
}

QacZTRConstraintI* QacEq(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  if (e1 == e2) return True(e1);
  if (e1->isBound()) return QacEqCst(e2, e1->getMin());
  if (e2->isBound()) return QacEqCst(e1, e2->getMin());
  if (e2->getMax() >= e1->getMin() && e1->getMax() >= e2->getMin()) {
    if (TwoValued(e1, e2)) return new (e1->getManager()) QacZTREqRangeConstraint(e1, e2);
    return new (e1->getManager()) QacZTREqConstraint(e1, e2);
  }
  return False(e1);
}

QacZTRConstraintI* QacHardEq(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  if (e1 == e2) return True(e1);
  if (e1->isBound()) return QacEqCst(e2, e1->getMin());
  if (e2->isBound()) return QacEqCst(e1, e2->getMin());
  if (e1->getMin() > e2->getMax() || e2->getMin() > e1->getMax()) return False(e1);
  if (QacZTRConstraintI* q = e1->getConstraintEq(QacZTRIntExp(e2))) return q;
  if (QacZTRConstraintI* q = e2->getConstraintEq(QacZTRIntExp(e1))) return q;
  QacZTRIntVarI* w1 = e1->getVariable();
  QacZTRIntVarI* w2 = e2->getVariable();
  if (TwoValued(w1, w2)) return new (e1->getManager()) QacZTREqRangeConstraint(w1, w2);
  return new (e1->getManager()) QacZTREqConstraint(w1, w2);
}

QacZTRConstraintI* QacNeq(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  if (e1 == e2) return False(e1);
  if (e1->isBound()) return QacNeqCst(e2, e1->getMin());
  if (e2->isBound()) return QacNeqCst(e1, e2->getMin());
  if (e1->getMax() >= e2->getMin() && e2->getMax() >= e1->getMin())
    return new (e1->getManager()) QacZTRNeqConstraint(e1->getVariable(), e2->getVariable());
  return True(e1);
}

QacZTRConstraintI* QacLe(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  if (e1 == e2) return True(e1);
  if (e1->isBound()) return QacGeCst(e2, e1->getMin(), 1);
  if (e2->isBound()) return QacLeCst(e1, e2->getMin(), 0);
  if (e2->getMin() >= e1->getMax()) return True(e1);
  if (e2->getMax() < e1->getMin()) return False(e1);
  return new (e1->getManager()) QacZTRLeOffsetI(e1->getVariable(), e2->getVariable(), 0, 0);
}

QacZTRConstraintI* QacGe(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  if (e1 == e2) return True(e1);
  if (e1->isBound()) return QacLeCst(e2, e1->getMin(), 1);
  if (e2->isBound()) return QacGeCst(e1, e2->getMin(), 0);
  if (e1->getMin() >= e2->getMax()) return True(e1);
  if (e1->getMax() < e2->getMin()) return False(e1);
  return new (e1->getManager()) QacZTRLeOffsetI(e2->getVariable(), e1->getVariable(), 0, 1);
}

QacZTRConstraintI* QacGt(QacZTRIntExpI* e1, QacZTRIntExpI* e2) {
  using namespace QacCmp;
  if (e1 == e2) return False(e1);
  // c > e is e <= c - 1 written with the constant first; e > c is e >= c + 1.
  if (e1->isBound()) return QacLeCst(e2, decr(e1->getMin()), 1);
  if (e2->isBound()) return QacGeCst(e1, incr(e2->getMin()), 0);
  if (e2->getMax() < e1->getMin()) return True(e1);
  if (e2->getMin() < e1->getMax())
    return new (e1->getManager()) QacZTRLeOffsetI(e2->getVariable(), e1->getVariable(), -1, 1);
  return False(e1);
}

QacZTRConstraintI* QacLeOffsetCt(QacZTRIntExpI* e1, QacZTRIntExpI* e2, long c) {
  using namespace QacCmp;
  if (e1 == e2) return c >= 0 ? True(e1) : False(e1);
  if (e1->isBound()) return QacGeCst(e2, sub(e1->getMin(), c), 1);
  if (e2->isBound()) return QacLeCst(e1, add(e2->getMin(), c), 0);
  if (addLow(e2->getMin(), c) >= e1->getMax()) return True(e1);
  if (addHigh(e2->getMax(), c) < e1->getMin()) return False(e1);
  return new (e1->getManager()) QacZTRLeOffsetI(e1->getVariable(), e2->getVariable(), c, 0);
}

QacZTRConstraint operator==(QacZTRIntExp e, long c) { return H(QacEqCst(I(e), c)); }
QacZTRConstraint operator==(long c, QacZTRIntExp e) { return H(QacEqCst(I(e), c)); }
QacZTRConstraint operator!=(QacZTRIntExp e, long c) { return H(QacNeqCst(I(e), c)); }
QacZTRConstraint operator!=(long c, QacZTRIntExp e) { return H(QacNeqCst(I(e), c)); }
QacZTRConstraint operator<=(QacZTRIntExp e, long c) { return H(QacLeCst(I(e), c, 0)); }
QacZTRConstraint operator>=(QacZTRIntExp e, long c) { return H(QacGeCst(I(e), c, 0)); }
QacZTRConstraint operator<=(long c, QacZTRIntExp e) { return H(QacGeCst(I(e), c, 1)); }
QacZTRConstraint operator>=(long c, QacZTRIntExp e) { return H(QacLeCst(I(e), c, 1)); }
QacZTRConstraint operator<(QacZTRIntExp e, long c) { return H(QacLeCst(I(e), QacCmp::decr(c), 0)); }
QacZTRConstraint operator>(QacZTRIntExp e, long c) { return H(QacGeCst(I(e), QacCmp::incr(c), 0)); }
QacZTRConstraint operator<(long c, QacZTRIntExp e) { return H(QacGeCst(I(e), QacCmp::incr(c), 1)); }
QacZTRConstraint operator>(long c, QacZTRIntExp e) { return H(QacLeCst(I(e), QacCmp::decr(c), 1)); }
QacZTRConstraint operator==(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacEq(I(e1), I(e2))); }
QacZTRConstraint operator!=(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacNeq(I(e1), I(e2))); }
QacZTRConstraint operator<=(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacLe(I(e1), I(e2))); }
QacZTRConstraint operator>=(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacGe(I(e1), I(e2))); }
QacZTRConstraint operator<(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacGt(I(e2), I(e1))); }
QacZTRConstraint operator>(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacGt(I(e1), I(e2))); }
QacZTRConstraint QacHardEqualityConstraint(QacZTRIntExp e, long c) { return H(QacEqCst(I(e), c)); }
QacZTRConstraint QacHardEqualityConstraint(long c, QacZTRIntExp e) { return H(QacEqCst(I(e), c)); }
QacZTRConstraint QacHardEqualityConstraint(QacZTRIntExp e1, QacZTRIntExp e2) { return H(QacHardEq(I(e1), I(e2))); }
QacZTRConstraint QacLeOffset(QacZTRIntExp e1, QacZTRIntExp e2, long c) { return H(QacLeOffsetCt(I(e1), I(e2), c)); }

namespace {
QacZTRIntVarI* V(const QacZTRIntVar& x) { return x.getImpl()->getVariable(); }
}  // namespace

QacZTRConstraint QacRange(QacZTRIntVar x, long min, long max) {
  QacZTRIntVarI* v = V(x);
  return H(new (v->getManager()->getHeap()) QacRangeI(v, min, max));
}

QacZTRConstraint QacNotRange(QacZTRIntVar x, long min, long max) {
  QacZTRIntVarI* v = V(x);
  return H(new (v->getManager()->getHeap()) QacNotRangeI(v, min, max));
}
