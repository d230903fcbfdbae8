// Builders of comparisons between integer expressions and constants. They
// fold what the bounds already decide into the manager's true or false
// constraint before allocating anything.
#pragma once

#include "engine/core/constraints/int_types.h"

// Saturated adjustments of constants within the engine's integer range.
namespace QacCmp {
constexpr long M = (long{1} << 53) - 1;
constexpr long incr(long c) { return c <= -M ? -M : c >= M ? M : c + 1; }
constexpr long decr(long c) { return c >= M ? M : c - 1 < -M ? -M : c - 1; }
constexpr long clamp(long v) { return v < -M ? -M : v > M ? M : v; }
// d - c.
constexpr long sub(long d, long c) { return d <= -M || c >= M ? -M : clamp(d - c); }
// d + c as an upper value.
constexpr long add(long d, long c) { return d >= M || c >= M ? M : clamp(d + c); }
// a + c as a lower value.
constexpr long addLow(long a, long c) { return a <= -M || c <= -M ? -M : clamp(a + c); }
constexpr long addHigh(long a, long c) { return add(a, c); }
}  // namespace QacCmp

// The implementation forms; the operators on handles below call them.
QacZTRConstraintI* QacEqCst(QacZTRIntExpI* e, long c);
QacZTRConstraintI* QacNeqCst(QacZTRIntExpI* e, long c);
QacZTRConstraintI* QacLeCst(QacZTRIntExpI* e, long c, long swapped);
QacZTRConstraintI* QacGeCst(QacZTRIntExpI* e, long c, long swapped);
QacZTRConstraintI* QacEq(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
QacZTRConstraintI* QacHardEq(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
QacZTRConstraintI* QacNeq(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
QacZTRConstraintI* QacLe(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
QacZTRConstraintI* QacGe(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
QacZTRConstraintI* QacGt(QacZTRIntExpI* e1, QacZTRIntExpI* e2);
// e1 <= e2 + c.
QacZTRConstraintI* QacLeOffsetCt(QacZTRIntExpI* e1, QacZTRIntExpI* e2, long c);

QacZTRConstraint operator==(QacZTRIntExp e, long c);
QacZTRConstraint operator==(long c, QacZTRIntExp e);
QacZTRConstraint operator!=(QacZTRIntExp e, long c);
QacZTRConstraint operator!=(long c, QacZTRIntExp e);
QacZTRConstraint operator<=(QacZTRIntExp e, long c);
QacZTRConstraint operator>=(QacZTRIntExp e, long c);
QacZTRConstraint operator<=(long c, QacZTRIntExp e);
QacZTRConstraint operator>=(long c, QacZTRIntExp e);
QacZTRConstraint operator<(QacZTRIntExp e, long c);
QacZTRConstraint operator>(QacZTRIntExp e, long c);
QacZTRConstraint operator<(long c, QacZTRIntExp e);
QacZTRConstraint operator>(long c, QacZTRIntExp e);
QacZTRConstraint operator==(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint operator!=(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint operator<=(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint operator>=(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint operator<(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint operator>(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint QacHardEqualityConstraint(QacZTRIntExp e, long c);
QacZTRConstraint QacHardEqualityConstraint(long c, QacZTRIntExp e);
QacZTRConstraint QacHardEqualityConstraint(QacZTRIntExp e1, QacZTRIntExp e2);
QacZTRConstraint QacLeOffset(QacZTRIntExp e1, QacZTRIntExp e2, long c);
QacZTRConstraint QacRange(QacZTRIntVar x, long min, long max);
QacZTRConstraint QacNotRange(QacZTRIntVar x, long min, long max);
