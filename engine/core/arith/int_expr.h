// Bases of the integer arithmetic expressions. None stores bounds: each
// answers them from its operands, narrows its operands when narrowed, and
// gets a variable only when one is asked for.
#pragma once

#include "engine/core/arith/int_bounds.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"

// One operand and a constant (x + c, c - x, c * x, x / c, x^2, |x|, ...).
class QacZTRUnaryExpI : public QacRealIntExpI {
 public:
  QacZTRUnaryExpI(long constant, QacZTRIntExpI* operand)
      : QacRealIntExpI(operand->getManager()), _constant(constant), _operand(operand) {}

  // Fixed only when the operand is.
  bool isBound() const override { return _operand->isBound(); }
  void markDependency(QacIDemonI* demon) override { _operand->markDependency(demon); }

  QacZTRIntExpI* getOperand() const { return _operand; }
  long getConstant() const { return _constant; }

  long _constant;
  QacZTRIntExpI* _operand;
};

// Two operands (x + y, x - y, x * y, x / y, ...).
class QacZTRBinaryExpI : public QacRealIntExpI {
 public:
  QacZTRBinaryExpI(QacZTRIntExpI* first, QacZTRIntExpI* second)
      : QacRealIntExpI(first->getManager()), _first(first), _second(second) {}

  void markDependency(QacIDemonI* demon) override {
    _first->markDependency(demon);
    _second->markDependency(demon);
  }

  QacZTRIntExpI* _first;
  QacZTRIntExpI* _second;
};

// Whether x + c, c - x, x + y or x - y may leave the finite range.
bool possibleIntOverflowIfAdd(const QacZTRIntExpI* x, long c);
bool possibleIntOverflowIfSub(long c, const QacZTRIntExpI* x);
bool possibleIntOverflowIfAdd(const QacZTRIntExpI* x, const QacZTRIntExpI* y);
bool possibleIntOverflowIfSub(const QacZTRIntExpI* x, const QacZTRIntExpI* y);

// The manager's shared constants 0 and 1 (those of QacIntConst), and a
// third constant 1 in its own slot; made on first request, the slot
// trailed, so a backtrack above the request empties it again.
QacZTRIntExpI* QacGetNullIntConst(QacZTRManagerI* manager);
QacZTRIntExpI* QacGetOneIntConst(QacZTRManagerI* manager);
QacZTRIntExpI* QacGetTmpIntExp(QacZTRManagerI* manager);

// The product c * v in doubles, saturated to [-QacIntMax, QacIntMax].
long QacSatMul(long c, long v);

// Whether x is a 0-1 variable.
bool QacIsBinaryVar(const QacZTRIntExpI* x);

// The class identifier of a concrete expression class; each source file
// draws the identifiers of its classes at start-up.
#define QAC_ARITH_CLASS_ID(Class)                          \
  long getClassId() const override { return _classId; }  \
  static long GetClassId() { return _classId; }           \
  static long _classId;
