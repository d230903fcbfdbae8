// A float expression multiplied or divided by a constant. The product has
// one class per sign of the constant so that the direction of outward
// rounding is fixed by the class; the quotient takes any constant, zero
// included.
#pragma once

#include <iosfwd>

#include "engine/core/floats/float_exp.h"

// What the product and the quotient share: the constant and the operand,
// whose user the expression is.
class QacZTRFloatByCstExpI : public QacZTRFloatExpI {
public:
  QacZTRFloatByCstExpI(QacZTRFloatExpI* operand, double constant)
      : QacZTRFloatExpI(operand->getManager()), _constant(constant), _operand(operand) {
    operand->isUsed(this);
  }
  void whenValueInternal(QacIDemonI* demon) override { _operand->whenValue(demon); }
  void whenRangeInternal(QacIDemonI* demon) override { _operand->whenRange(demon); }

  double _constant;
  QacZTRFloatExpI* _operand;
};

// constant * operand.
class QacZTRCstFloatMulI : public QacZTRFloatByCstExpI {
public:
  using QacZTRFloatByCstExpI::QacZTRFloatByCstExpI;
  void display(std::ostream& out) const override;
  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* x) override;

private:
  static long _classId;
};

class QacZTRCstFloatMulPosI : public QacZTRCstFloatMulI {
public:
  using QacZTRCstFloatMulI::QacZTRCstFloatMulI;
  void computeRange() override;
  void setRangeInternal(double a, double b) override;
};

class QacZTRCstFloatMulNegI : public QacZTRCstFloatMulI {
public:
  using QacZTRCstFloatMulI::QacZTRCstFloatMulI;
  void computeRange() override;
  void setRangeInternal(double a, double b) override;
};

// operand / constant.
class QacZTRFloatCstDivI : public QacZTRFloatByCstExpI {
public:
  using QacZTRFloatByCstExpI::QacZTRFloatByCstExpI;
  void display(std::ostream& out) const override;
  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  void computeRange() override;
  void setRangeInternal(double a, double b) override;

private:
  static long _classId;
};

// k * e with the usual simplifications (1, 0, -1, an infinite k).
QacZTRFloatExpI* QacMul(double k, QacZTRFloatExpI* e);
QacZTRFloatExp operator*(double k, QacZTRFloatExp e);
QacZTRFloatExp operator*(QacZTRFloatExp e, double k);
// The product for a k of known sign, without any test.
QacZTRFloatExpI* QacMulPos(double k, QacZTRFloatExpI* e);
QacZTRFloatExpI* QacMulNeg(double k, QacZTRFloatExpI* e);
// The quotient node for every finite k.
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* e, double k);
QacZTRFloatExp QacDiv(QacZTRFloatExp e, double k);
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* e, long k);
// e / k, folding 1, -1 and the constant 0.
QacZTRFloatExp QacDivide(QacZTRFloatExp e, double k);
