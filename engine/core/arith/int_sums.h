// Sums and differences: x + c, c - x, -x, the complement 1 - b of a 0-1
// variable, x + y and x - y, each in a plain class (64-bit bounds, built
// only when no overflow is possible) and an overflow-safe class (saturated
// bounds); and their builders, which fold what they can.
#pragma once

#include "engine/core/arith/int_expr.h"
#include "engine/core/vars/binary_var.h"

// Bound arithmetic of the plain and of the overflow-safe classes.
struct QacPlainBounds {
  static long lowerSum(long a, long b) { return a + b; }
  static long upperSum(long a, long b) { return a + b; }
  static long lowerDiff(long a, long b) { return a - b; }
  static long upperDiff(long a, long b) { return a - b; }
};
struct QacSaturatedBounds {
  static long lowerSum(long a, long b) { return QacLowerSum(a, b); }
  static long upperSum(long a, long b) { return QacUpperSum(a, b); }
  static long lowerDiff(long a, long b) { return QacLowerDiff(a, b); }
  static long upperDiff(long a, long b) { return QacUpperDiff(a, b); }
};

// x + c.
template <class Bounds>
class QacIntAddT : public QacZTRUnaryExpI {
 public:
  QacIntAddT(QacZTRIntExpI* x, long c) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override { return Bounds::lowerSum(_constant, _operand->getMin()); }
  long getMax() const override { return Bounds::upperSum(_constant, _operand->getMax()); }
  void setRange(long lo, long hi) override {
    _operand->setRange(QacLowerDiff(lo, _constant), QacUpperDiff(hi, _constant));
  }
};

// c - x.
template <class Bounds>
class QacIntSubT : public QacZTRUnaryExpI {
 public:
  QacIntSubT(long c, QacZTRIntExpI* x) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override { return Bounds::lowerDiff(_constant, _operand->getMax()); }
  long getMax() const override { return Bounds::upperDiff(_constant, _operand->getMin()); }
  void setRange(long lo, long hi) override {
    _operand->setRange(QacLowerDiff(_constant, hi), QacUpperDiff(_constant, lo));
  }
};

class QacZTRIntAddI : public QacIntAddT<QacPlainBounds> {
 public:
  using QacIntAddT::QacIntAddT;
  QacZTRIntVarI* createVariable() override;
  QAC_ARITH_CLASS_ID(QacZTRIntAddI)
};

class QacOverflowIntAddI : public QacIntAddT<QacSaturatedBounds> {
 public:
  using QacIntAddT::QacIntAddT;
  QAC_ARITH_CLASS_ID(QacOverflowIntAddI)
};

class QacZTRIntSubI : public QacIntSubT<QacPlainBounds> {
 public:
  using QacIntSubT::QacIntSubT;
  QacZTRIntVarI* createVariable() override;
  QAC_ARITH_CLASS_ID(QacZTRIntSubI)
};

class QacOverflowIntSubI : public QacIntSubT<QacSaturatedBounds> {
 public:
  using QacIntSubT::QacIntSubT;
  QAC_ARITH_CLASS_ID(QacOverflowIntSubI)
};

// -x.
class QacZTROppI : public QacZTRIntSubI {
 public:
  explicit QacZTROppI(QacZTRIntExpI* x) : QacZTRIntSubI(0, x) {}
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacZTROppI)
};

// 1 - b for a 0-1 variable b: its bound fields read and its own range
// update used directly.
class QacNotBinaryI : public QacZTRUnaryExpI {
 public:
  explicit QacNotBinaryI(QacBinaryVarI* b) : QacZTRUnaryExpI(-1, b) {}
  void display(std::ostream& out) const override;
  long getMin() const override { return 1 - bit()->_max; }
  long getMax() const override { return 1 - bit()->_min; }
  void setRange(long lo, long hi) override { bit()->setRangeFinal(1 - hi, 1 - lo); }
  QacZTRIntVarI* createVariable() override;
  QAC_ARITH_CLASS_ID(QacNotBinaryI)

 private:
  QacBinaryVarI* bit() const { return static_cast<QacBinaryVarI*>(_operand); }
};

// x + y and x - y. Narrowing sets x first, then y from x's new bounds.
template <class Bounds>
class QacAddT : public QacZTRBinaryExpI {
 public:
  using QacZTRBinaryExpI::QacZTRBinaryExpI;
  void display(std::ostream& out) const override;
  long getMin() const override { return Bounds::lowerSum(_first->getMin(), _second->getMin()); }
  long getMax() const override { return Bounds::upperSum(_first->getMax(), _second->getMax()); }
  void setRange(long lo, long hi) override {
    _first->setRange(QacLowerDiff(lo, _second->getMax()), QacUpperDiff(hi, _second->getMin()));
    _second->setRange(QacLowerDiff(lo, _first->getMax()), QacUpperDiff(hi, _first->getMin()));
  }
};

template <class Bounds>
class QacSubT : public QacZTRBinaryExpI {
 public:
  using QacZTRBinaryExpI::QacZTRBinaryExpI;
  void display(std::ostream& out) const override;
  long getMin() const override { return Bounds::lowerDiff(_first->getMin(), _second->getMax()); }
  long getMax() const override { return Bounds::upperDiff(_first->getMax(), _second->getMin()); }
  void setRange(long lo, long hi) override {
    _first->setRange(QacLowerSum(lo, _second->getMin()), QacUpperSum(hi, _second->getMax()));
    _second->setRange(QacLowerDiff(_first->getMin(), hi), QacUpperDiff(_first->getMax(), lo));
  }
};

class QacZTRAddI : public QacAddT<QacPlainBounds> {
 public:
  using QacAddT::QacAddT;
  QAC_ARITH_CLASS_ID(QacZTRAddI)
};

class QacOverflowAddI : public QacAddT<QacSaturatedBounds> {
 public:
  using QacAddT::QacAddT;
  QAC_ARITH_CLASS_ID(QacOverflowAddI)
};

// The sum of two 0-1 variables, on their fields and own range updates.
class QacBinaryAddI : public QacAddT<QacPlainBounds> {
 public:
  QacBinaryAddI(QacBinaryVarI* x, QacBinaryVarI* y) : QacAddT(x, y) {}
  long getMin() const override { return first()->_min + second()->_min; }
  long getMax() const override { return first()->_max + second()->_max; }
  void setRange(long lo, long hi) override {
    first()->setRangeFinal(lo - second()->_max, hi - second()->_min);
    second()->setRangeFinal(lo - first()->_max, hi - first()->_min);
  }
  QAC_ARITH_CLASS_ID(QacBinaryAddI)

 private:
  QacBinaryVarI* first() const { return static_cast<QacBinaryVarI*>(_first); }
  QacBinaryVarI* second() const { return static_cast<QacBinaryVarI*>(_second); }
};

class QacZTRSubI : public QacSubT<QacPlainBounds> {
 public:
  using QacSubT::QacSubT;
  QAC_ARITH_CLASS_ID(QacZTRSubI)
};

class QacOverflowSubI : public QacSubT<QacSaturatedBounds> {
 public:
  using QacSubT::QacSubT;
  QAC_ARITH_CLASS_ID(QacOverflowSubI)
};

// Builders. The Qac functions choose a class only; the operators fold
// constants, fixed operands and identical or negated operands first, and may
// return an operand, a constant or a new expression.
QacZTRIntExpI* QacAdd(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacSub(long c, QacZTRIntExpI* x);
QacZTRIntExpI* QacSub(QacZTRIntExpI* x);
QacZTRIntExpI* QacAdd(QacZTRIntExpI* x, QacZTRIntExpI* y);
QacZTRIntExpI* QacSub(QacZTRIntExpI* x, QacZTRIntExpI* y);

QacZTRIntExp operator+(QacZTRIntExp x, long c);
QacZTRIntExp operator+(long c, QacZTRIntExp x);
QacZTRIntExp operator-(QacZTRIntExp x, long c);
QacZTRIntExp operator-(long c, QacZTRIntExp x);
QacZTRIntExp operator-(QacZTRIntExp x);
QacZTRIntExp operator+(QacZTRIntExp x, QacZTRIntExp y);
QacZTRIntExp operator-(QacZTRIntExp x, QacZTRIntExp y);
