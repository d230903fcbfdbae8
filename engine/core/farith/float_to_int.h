// Integer expressions of one float expression: its sign, floor, ceiling,
// rounding (halves up) and the integers it can equal. They store no bounds:
// each read computes them from the float expression's range.
#pragma once

#include <iosfwd>

#include "engine/core/floats/float_exp.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"

class QacZTRIntExp;

class QacFloatExp2IntExpI : public QacRealIntExpI {
public:
  QacFloatExp2IntExpI(QacZTRManagerI* m, QacZTRFloatExpI* x) : QacRealIntExpI(m), _x(x) {}
  // Subscribes the demon to x's range; in edit mode through a constraint
  // added to the manager.
  void markDependency(QacIDemonI* demon) override;
  // Whether e is an expression of the same family over the same operand.
  bool same(const QacZTRExprI* e) const;
  bool same(const QacZTRExprI* e, const QacZTRExprI*, long, double) const { return e == _x; }

  QacZTRFloatExpI* _x;
};

#define QAC_FLOAT_TO_INT_MEMBERS                              \
  using QacFloatExp2IntExpI::QacFloatExp2IntExpI;             \
  long getClassId() const override { return GetClassId(); }   \
  static long GetClassId();                                   \
  void display(std::ostream& out) const override;             \
  long getMin() const override;                               \
  long getMax() const override;                               \
  void setRange(long lo, long hi) override

class QacFloatSgnI : public QacFloatExp2IntExpI {
public:
  QAC_FLOAT_TO_INT_MEMBERS;
};
class QacFloorI : public QacFloatExp2IntExpI {
public:
  QAC_FLOAT_TO_INT_MEMBERS;
};
class QacCeilI : public QacFloatExp2IntExpI {
public:
  QAC_FLOAT_TO_INT_MEMBERS;
};
class QacRoundI : public QacFloatExp2IntExpI {
public:
  QAC_FLOAT_TO_INT_MEMBERS;
};
class QacFloatToIntI : public QacFloatExp2IntExpI {
public:
  QAC_FLOAT_TO_INT_MEMBERS;
};

#undef QAC_FLOAT_TO_INT_MEMBERS

// Subscribes its demon to the float expression once posted.
class QacAwakenFloatVarI : public QacZTRConstraintI {
public:
  QacAwakenFloatVarI(QacZTRManagerI* m, QacZTRFloatExpI* x, QacIDemonI* demon)
      : QacZTRConstraintI(m), _x(x), _demon(demon) {}
  void post() override { _x->whenRange(_demon); }
  void propagate() override {}

  QacZTRFloatExpI* _x;
  QacIDemonI* _demon;
};

QacZTRIntExp QacSgn(QacZTRFloatExp x);
QacZTRIntExp QacFloor(QacZTRFloatExp x);
QacZTRIntExp QacCeil(QacZTRFloatExp x);
QacZTRIntExp QacRound(QacZTRFloatExp x);
QacZTRIntExp QacFloatToInt(QacZTRFloatExp x);
