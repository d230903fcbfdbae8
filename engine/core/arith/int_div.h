// Quotients truncated toward zero: x / c by a constant, x mod c, c / x and
// x / y with a variable divisor; and their builders.
#pragma once

#include "engine/core/arith/int_expr.h"

// x / c; the four kinds answer this class's identifier.
class QacZTRIntDivI : public QacZTRUnaryExpI {
 public:
  QacZTRIntDivI(QacZTRIntExpI* x, long c) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacZTRIntDivI)
};

// Positive (or zero) and negative divisor; 64-bit or saturated arithmetic.
template <bool Positive, bool Saturated>
class QacIntDivT : public QacZTRIntDivI {
 public:
  using QacZTRIntDivI::QacZTRIntDivI;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
};

class QacZTRIntDivPI : public QacIntDivT<true, false> {
 public:
  using QacIntDivT::QacIntDivT;
};
class QacZTRIntDivNI : public QacIntDivT<false, false> {
 public:
  using QacIntDivT::QacIntDivT;
};
class QacOverflowIntDivPI : public QacIntDivT<true, true> {
 public:
  using QacIntDivT::QacIntDivT;
};
class QacOverflowIntDivNI : public QacIntDivT<false, true> {
 public:
  using QacIntDivT::QacIntDivT;
};

// 1 as the new minimum of e when its minimum is 0, -1 as its new maximum
// when its maximum is 0.
void QacConditionalRemoveZero(QacZTRIntExpI* e);

QacZTRIntExpI* QacDivP(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacDivN(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacDiv(QacZTRIntExpI* x, long c);
QacZTRIntExp operator/(QacZTRIntExp x, long c);

// x mod c (the sign of x), with c >= 0 stored.
class QacModuloVarIntI : public QacZTRUnaryExpI {
 public:
  QacModuloVarIntI(QacZTRIntExpI* x, long c) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacModuloVarIntI)
};

QacZTRIntExpI* QacModInternal(QacZTRIntExpI* x, long c);

// c / x; x is held as a variable, so zero can be stepped over.
class QacZTRDivIntI : public QacZTRUnaryExpI {
 public:
  QacZTRDivIntI(long c, QacZTRIntVarI* x) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacZTRDivIntI)

 private:
  QacZTRIntVarI* divisor() const { return static_cast<QacZTRIntVarI*>(_operand); }
  bool steppedBounds(long& a, long& b) const;
};

// x / y; y is held as a variable.
class QacZTRDivI : public QacZTRBinaryExpI {
 public:
  QacZTRDivI(QacZTRIntExpI* x, QacZTRIntVarI* y) : QacZTRBinaryExpI(x, y) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacZTRDivI)

  void setRangeInternalWhenSignVar2IsKnown(long lo, long hi);
  void setRangeInternalWhenSignVar2IsNOTKnown(long lo, long hi);
  void ReduceDomainOfVar2(long xmin, long xmax, long ymin, long ymax, long lo, long hi);
  void ReduceDomainOfVar1(long ymin, long ymax, long lo, long hi);

 private:
  QacZTRIntVarI* divisor() const { return static_cast<QacZTRIntVarI*>(_second); }
};

QacZTRIntExpI* QacDiv(long c, QacZTRIntExpI* x);
QacZTRIntExpI* QacDiv(QacZTRIntExpI* x, QacZTRIntExpI* y);
QacZTRIntExp operator/(long c, QacZTRIntExp x);
QacZTRIntExp operator/(QacZTRIntExp x, QacZTRIntExp y);
