// Elementary comparisons between integer variables and constants: equality,
// difference, bounds, offsets and intervals.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

// x == y over two expressions, domain consistent; the expressions become
// their variables when posted.
class QacZTREqConstraint : public QacZTRConstraintI {
public:
  QacZTREqConstraint(QacZTRIntExpI* x, QacZTRIntExpI* y);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  // Work of the demons on x's and y's domain events.
  void xDemon();
  void yDemon();
  void markSynced(long sides);

  QacZTRIntExpI* _x;
  QacZTRIntExpI* _y;
  long _active = 1;
  // Bit 1: every hole of x reached y once, so x's demon copies its delta
  // only; bit 2 the same from y to x.
  long _synced = 0;
};

// x == y where each spanned two adjacent values when built: bounds both ways.
class QacZTREqRangeConstraint : public QacZTRConstraintI {
public:
  QacZTREqRangeConstraint(QacZTRIntExpI* x, QacZTRIntExpI* y);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  QacZTRIntExpI* _x;
  QacZTRIntExpI* _y;
  long _active = 1;
};

// x != y: a fixed side's value leaves the other side.
class QacZTRNeqConstraint : public QacZTRConstraintI {
public:
  QacZTRNeqConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  bool isFreezable() const override { return true; }
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  void xFixed();
  void yFixed();

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
};

// x != y as the opposite of the two-value equality: the constraint is its own
// demon.
class QacZTRNeqRangeConstraint : public QacZTRConstraintI {
public:
  QacZTRNeqRangeConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
};

// The comparisons of one variable with a constant share their posting: the
// constraint itself on x's range events.
class QacZTRCstComparisonI : public QacZTRUnaryConstraintI {
public:
  QacZTRCstComparisonI(QacZTRIntVarI* x, long value);
  void post() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isFreezable() const override { return true; }

  QacZTRIntVarI* _x;
  long _value;
};

class QacZTREqCstConstraint : public QacZTRCstComparisonI {
public:
  QacZTREqCstConstraint(QacZTRIntVarI* x, long value) : QacZTRCstComparisonI(x, value) {}
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();
};

class QacZTRNeqCstConstraint : public QacZTRCstComparisonI {
public:
  QacZTRNeqCstConstraint(QacZTRIntVarI* x, long value) : QacZTRCstComparisonI(x, value) {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();
};

// x <= bound; `swapped` only changes the written form (constant first).
class QacZTRLeCstConstraint : public QacZTRCstComparisonI {
public:
  QacZTRLeCstConstraint(QacZTRIntVarI* x, long bound, long swapped) : QacZTRCstComparisonI(x, bound), _swapped(swapped) {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long _swapped;
};

// x >= bound.
class QacZTRGeCstConstraint : public QacZTRCstComparisonI {
public:
  QacZTRGeCstConstraint(QacZTRIntVarI* x, long bound, long swapped) : QacZTRCstComparisonI(x, bound), _swapped(swapped) {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long _swapped;
};

// min <= x <= max.
class QacRangeI : public QacZTRCstComparisonI {
public:
  QacRangeI(QacZTRIntVarI* x, long min, long max) : QacZTRCstComparisonI(x, min), _max(max) {}
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void linkBoolIntExp(QacZTRIntVarI* b) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long getMin() const { return _value; }
  long getMax() const { return _max; }

  long _max;
};

// x <= y + offset; `swapped` only changes the written form.
class QacZTRLeOffsetI : public QacZTRConstraintI {
public:
  QacZTRLeOffsetI(QacZTRIntVarI* x, QacZTRIntVarI* y, long offset, long swapped);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  bool isFreezable() const override { return true; }
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  long _offset;
  long _swapped;
};

// x outside [min, max]: one removal and the constraint holds for good.
class QacNotRangeI : public QacZTRConstraintI {
public:
  QacNotRangeI(QacZTRIntVarI* x, long min, long max);
  void post() override {}
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void display(std::ostream& out) const override;

  QacZTRIntVarI* _x;
  long _min;
  long _max;
};

// Copies bounds both ways, then values both ways on domains of at most 4095
// values.
void QacSynchronizeDomain(QacZTRIntVarI* x, QacZTRIntVarI* y);
