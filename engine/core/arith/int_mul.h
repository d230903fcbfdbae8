// Products: c * x by a constant (positive or negative constant, plain or
// saturated bounds), the conjunction x * y of two 0-1 expressions with its
// constraint z = x * y, and x * y of two expressions (any signs or both
// nonnegative, plain or saturated bounds); and their builders.
#pragma once

#include "engine/core/arith/int_expr.h"
#include "engine/core/propagation/constraint.h"

class QacBinaryVarI;

// c * x; all four kinds answer this class's identifier.
class QacZTRIntMulI : public QacZTRUnaryExpI {
 public:
  QacZTRIntMulI(QacZTRIntExpI* x, long c) : QacZTRUnaryExpI(c, x) {}
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacZTRIntMulI)
};

// Positive or negative constant; 64-bit or saturated bounds.
template <bool Positive, bool Saturated>
class QacIntMulT : public QacZTRIntMulI {
 public:
  using QacZTRIntMulI::QacZTRIntMulI;
  long getMin() const override { return product(Positive ? _operand->getMin() : _operand->getMax()); }
  long getMax() const override { return product(Positive ? _operand->getMax() : _operand->getMin()); }
  void setRange(long lo, long hi) override;

 private:
  long product(long v) const { return Saturated ? QacSatMul(_constant, v) : _constant * v; }
};

class QacZTRIntMulPosI : public QacIntMulT<true, false> {
 public:
  using QacIntMulT::QacIntMulT;
  QacZTRIntVarI* createVariable() override;
};
class QacZTRIntMulNegI : public QacIntMulT<false, false> {
 public:
  using QacIntMulT::QacIntMulT;
};
class QacOverflowIntMulPosI : public QacIntMulT<true, true> {
 public:
  using QacIntMulT::QacIntMulT;
};
class QacOverflowIntMulNegI : public QacIntMulT<false, true> {
 public:
  using QacIntMulT::QacIntMulT;
};

// c > 0, respectively c < 0: the plain class unless a bound may overflow.
QacZTRIntExpI* QacMulP(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacMulN(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacMul(long c, QacZTRIntExpI* x);
QacZTRIntExp operator*(long c, QacZTRIntExp x);
QacZTRIntExp operator*(QacZTRIntExp x, long c);

// x * y of two expressions within [0, 1].
class QacZTRBoolMulI : public QacZTRBinaryExpI {
 public:
  using QacZTRBinaryExpI::QacZTRBinaryExpI;
  void display(std::ostream& out) const override;
  long getMin() const override { return _first->getMin() == 0 ? 0 : _second->getMin() != 0 ? 1 : 0; }
  long getMax() const override { return _first->getMax() == 0 ? 0 : _second->getMax() != 0 ? 1 : 0; }
  void setRange(long lo, long hi) override;
  QacZTRIntVarI* createVariable() override;
  QAC_ARITH_CLASS_ID(QacZTRBoolMulI)
};

// z = x * y over three 0-1 variables.
class QacBinaryTimesIConstraintI : public QacZTRConstraintI {
 public:
  QacBinaryTimesIConstraintI(QacZTRManagerI* manager, QacBinaryVarI* z, QacBinaryVarI* x, QacBinaryVarI* y)
      : QacZTRConstraintI(manager), _z(z), _x(x), _y(y) {}
  void propagate() override;
  void post() override;

  QacBinaryVarI* _z;
  QacBinaryVarI* _x;
  QacBinaryVarI* _y;
};

// The smallest / largest factor x with x * y in [zmin, zmax] for y in
// [ymin, ymax]; fails the manager when y is 0 and z excludes 0. The overflow
// forms read zmin = -QacIntMax and zmax = QacIntMax as infinite.
long QacNewMin(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax);
long QacNewMax(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax);
long QacOverflowNewMin(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax);
long QacOverflowNewMax(QacZTRManagerI* m, long ymin, long ymax, long zmin, long zmax);

// x * y; Nonnegative when both operands are >= 0.
template <bool Nonnegative, bool Saturated>
class QacMulT : public QacZTRBinaryExpI {
 public:
  using QacZTRBinaryExpI::QacZTRBinaryExpI;
  void display(std::ostream& out) const override;
  // Fixed as soon as one factor is fixed at 0.
  bool isBound() const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
};

class QacZTRMulI : public QacMulT<false, false> {
 public:
  using QacMulT::QacMulT;
  QAC_ARITH_CLASS_ID(QacZTRMulI)
};
class QacOverflowMulI : public QacMulT<false, true> {
 public:
  using QacMulT::QacMulT;
  QAC_ARITH_CLASS_ID(QacOverflowMulI)
};
class QacPosMulI : public QacMulT<true, false> {
 public:
  using QacMulT::QacMulT;
  QAC_ARITH_CLASS_ID(QacPosMulI)
};
class QacOverflowPosMulI : public QacMulT<true, true> {
 public:
  using QacMulT::QacMulT;
  QAC_ARITH_CLASS_ID(QacOverflowPosMulI)
};

QacZTRIntExpI* QacMul(QacZTRIntExpI* x, QacZTRIntExpI* y);
QacZTRIntExp operator*(QacZTRIntExp x, QacZTRIntExp y);
