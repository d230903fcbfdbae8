// 0-1 variables tied to the truth of comparisons of one variable with
// constants, and of x <= y + offset. Whichever side is decided first decides
// the other.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"
#include "engine/core/manager/utilities.h"

// The comparisons of x with constants, each as a rule to apply a truth
// value to x and to decide the truth value from x (1, 0, or -1 when open).
struct QacEqCstRule {
  static void apply(QacZTRIntVarI* x, long a, long, bool truth);
  static int decide(const QacZTRIntVarI* x, long a, long);
};
struct QacNeqCstRule {
  static void apply(QacZTRIntVarI* x, long a, long, bool truth);
  static int decide(const QacZTRIntVarI* x, long a, long);
};
struct QacLeCstRule {
  static void apply(QacZTRIntVarI* x, long a, long, bool truth);
  static int decide(const QacZTRIntVarI* x, long a, long);
};
struct QacGeCstRule {
  static void apply(QacZTRIntVarI* x, long a, long, bool truth);
  static int decide(const QacZTRIntVarI* x, long a, long);
};
struct QacRangeRule {
  static void apply(QacZTRIntVarI* x, long a, long b, bool truth);
  static int decide(const QacZTRIntVarI* x, long a, long b);
};

// Runs when b is fixed: applies b's value to x.
template <class Rule, const char* Name>
class QacFromVarToCtI : public QacIDemonI {
public:
  QacFromVarToCtI(QacZTRManagerI*, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar)
      : _x(x), _a(a), _b(b), _boolVar(boolVar) {}
  int64_t _getPushStamp() const override { return _stamp; }
  void _setPushStamp(int64_t s) override { _stamp = s; }
  void propagate() override { Rule::apply(_x, _a, _b, _boolVar->getMin() == 1); }
  void display(std::ostream& out) const override;

  QacZTRIntVarI* _x;
  long _a;
  long _b;
  QacZTRIntVarI* _boolVar;
};

// Runs on x's events: once x decides the comparison, fixes b and goes quiet
// on this branch.
template <class Rule, const char* Name>
class QacFromCtToVarI : public QacIDemonI {
public:
  QacFromCtToVarI(QacZTRManagerI*, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar)
      : _x(x), _a(a), _b(b), _boolVar(boolVar) {}
  int64_t _getPushStamp() const override { return _stamp; }
  void _setPushStamp(int64_t s) override { _stamp = s; }
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRIntVarI* _x;
  long _a;
  long _b;
  QacZTRIntVarI* _boolVar;
};

extern const char QacEqCstFromVarToCtName[];
extern const char QacEqCstFromCtToVarName[];
extern const char QacEqCstFromCtToVarRangeMinName[];
extern const char QacEqCstFromCtToVarRangeMaxName[];
extern const char QacNeqCstFromVarToCtName[];
extern const char QacNeqCstFromCtToVarName[];
extern const char QacLeCstFromVarToCtName[];
extern const char QacLeCstFromCtToVarName[];
extern const char QacGeCstFromVarToCtName[];
extern const char QacGeCstFromCtToVarName[];
extern const char QacRangeFromVarToCtName[];
extern const char QacRangeFromCtToVarName[];

using QacEqCstFromVarToCtI = QacFromVarToCtI<QacEqCstRule, QacEqCstFromVarToCtName>;
using QacEqCstFromCtToVarI = QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarName>;
using QacEqCstFromCtToVarRangeMinI = QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarRangeMinName>;
using QacEqCstFromCtToVarRangeMaxI = QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarRangeMaxName>;
using QacNeqCstFromVarToCtI = QacFromVarToCtI<QacNeqCstRule, QacNeqCstFromVarToCtName>;
using QacNeqCstFromCtToVarI = QacFromCtToVarI<QacNeqCstRule, QacNeqCstFromCtToVarName>;
using QacLeCstFromVarToCtI = QacFromVarToCtI<QacLeCstRule, QacLeCstFromVarToCtName>;
using QacLeCstFromCtToVarI = QacFromCtToVarI<QacLeCstRule, QacLeCstFromCtToVarName>;
using QacGeCstFromVarToCtI = QacFromVarToCtI<QacGeCstRule, QacGeCstFromVarToCtName>;
using QacGeCstFromCtToVarI = QacFromCtToVarI<QacGeCstRule, QacGeCstFromCtToVarName>;
using QacRangeFromVarToCtI = QacFromVarToCtI<QacRangeRule, QacRangeFromVarToCtName>;
using QacRangeFromCtToVarI = QacFromCtToVarI<QacRangeRule, QacRangeFromCtToVarName>;

// b <=> x == value, and b <=> x != value: posting attaches the demons, the
// first propagation settles what is known already.
class QacCstBoolVarConstraintI : public QacZTRConstraintI {
public:
  QacCstBoolVarConstraintI(QacZTRManagerI* m, QacZTRIntVarI* x, long value, QacZTRIntVarI* boolVar)
      : QacZTRConstraintI(m), _x(x), _value(value), _boolVar(boolVar) {}

  QacZTRIntVarI* _x;
  long _value;
  QacZTRIntVarI* _boolVar;
};

class QacEqCstBoolVarConstraintI : public QacCstBoolVarConstraintI {
public:
  using QacCstBoolVarConstraintI::QacCstBoolVarConstraintI;
  void post() override;
  void propagate() override;
};

class QacNeqCstBoolVarConstraintI : public QacCstBoolVarConstraintI {
public:
  using QacCstBoolVarConstraintI::QacCstBoolVarConstraintI;
  void post() override;
  void propagate() override;
};

// The entries of one reified-bound group, read from the manager.
struct QacReifiedBoundGroup {
  QacZTRConstraintI** slot;
  QacRevAnyDeque* vars;
  QacRevAnyDeque* boolVars;
  QacRevAnyDeque* firsts;
  QacRevAnyDeque* seconds;  // null for a group with one constant
};

// One constraint per group made in edit mode: posting attaches the two
// demons of every entry of the group, the first propagation settles each.
template <class Rule, class VarToCt, class CtToVar, int Kind>
class QacSharedBoundBoolVarConstraintI : public QacZTRConstraintI {
public:
  using QacZTRConstraintI::QacZTRConstraintI;
  void post() override;
  void propagate() override;
};

using QacLeCstBoolVarConstraintI = QacSharedBoundBoolVarConstraintI<QacLeCstRule, QacLeCstFromVarToCtI, QacLeCstFromCtToVarI, 0>;
using QacGeCstBoolVarConstraintI = QacSharedBoundBoolVarConstraintI<QacGeCstRule, QacGeCstFromVarToCtI, QacGeCstFromCtToVarI, 1>;
using QacRangeBoolVarConstraintI = QacSharedBoundBoolVarConstraintI<QacRangeRule, QacRangeFromVarToCtI, QacRangeFromCtToVarI, 2>;

// b <=> x <= y + offset.
class QacZTRReifLeOffsetI : public QacZTRConstraintI {
public:
  QacZTRReifLeOffsetI(QacZTRManagerI* m, QacZTRIntVarI* boolVar, QacZTRIntVarI* x, QacZTRIntVarI* y, long offset)
      : QacZTRConstraintI(m), _boolVar(boolVar), _x(x), _y(y), _offset(offset) {}
  void post() override;
  void propagate() override;

  QacZTRIntVarI* _boolVar;
  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  long _offset;
};

// Ties b to a bound comparison of x at once: settles what is known, then
// attaches the two demons while b is open.
template <class Rule, class VarToCt, class CtToVar>
void QacLinkBoundBoolVar(QacZTRManagerI* m, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar);
