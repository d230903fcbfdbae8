// Float arithmetic nodes: views without a domain of their own whose bounds
// follow their operands (computeRange) and whose imposed ranges pass down to
// their operands (setRangeInternal). Every bound computed by an inexact
// operation is rounded outward.
#pragma once

#include <iosfwd>

#include "engine/core/farith/float_access.h"

class QacIDemonI;

// A node over one operand and one double constant.
class QacZTRFloatUnaryExpI : public QacZTRFloatExpI {
public:
  QacZTRFloatUnaryExpI(double c, QacZTRFloatExpI* x);
  void whenValueInternal(QacIDemonI* demon) override;
  void whenRangeInternal(QacIDemonI* demon) override;

  double _constant;
  QacZTRFloatExpI* _operand;
};

// A node over two operands.
class QacZTRFloatBinaryExpI : public QacZTRFloatExpI {
public:
  QacZTRFloatBinaryExpI(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
  void whenRangeInternal(QacIDemonI* demon) override;

  QacZTRFloatExpI* _x;
  QacZTRFloatExpI* _y;
};

// The class identifier, display, forward and backward propagation that each
// concrete node defines.
#define QAC_FLOAT_NODE_MEMBERS                                    \
  long getClassId() const override { return GetClassId(); }       \
  static long GetClassId();                                       \
  void display(std::ostream& out) const override;                 \
  void computeRange() override;                                   \
  void setRangeInternal(double lo, double hi) override

// z = x + y
class QacZTRFloatAddI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* v) override;
};

// z = x - y
class QacZTRFloatSubI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* v) override;
};

// z = -x
class QacZTRFloatOppI : public QacZTRFloatUnaryExpI {
public:
  explicit QacZTRFloatOppI(QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(0, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// y = x + c, c finite. Given a domain it installs a two-demon constraint
// instead of the generic expression-domain one.
class QacZTRFloatCstAddI : public QacZTRFloatUnaryExpI {
public:
  QacZTRFloatCstAddI(QacZTRFloatExpI* x, double c) : QacZTRFloatUnaryExpI(c, x) {}
  QAC_FLOAT_NODE_MEMBERS;
  void createEventHandler() override;
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* v) override;
  // x from the node's domain; the node's domain from x.
  void expDemon();
  void varDemon();
};

// y = c - x, c finite.
class QacZTRCstFloatSubI : public QacZTRFloatUnaryExpI {
public:
  QacZTRCstFloatSubI(double c, QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(c, x) {}
  QAC_FLOAT_NODE_MEMBERS;
  void createEventHandler() override;
  void expDemon();
  void varDemon();
};

// z = x * y
class QacZTRFloatMulI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* v) override;
  // The bounds of [a, b] * [c, d] for a >= 0.
  void computeRangeWhenVar1IsPositive(double a, double b, double c, double d);
  // Narrow v from v * o = z, o in [omin, omax], z in [zmin, zmax].
  void setRangeOneVariable(QacZTRFloatExpI* v, double omin, double omax, double zmin, double zmax);
  void setRangeOneVariableMinPos(QacZTRFloatExpI* v, double omin, double omax, double zmin, double zmax);
  void setRangeOneVariableMinNegMaxPos(QacZTRFloatExpI* v, double omin, double omax, double zmin, double zmax);
};

// z = x / y
class QacZTRFloatDivI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
  void computeRangeWhenVar2IsPositive(double a, double b, double c, double d);
  void computeRangeWhenVar2ContainsZero(double a, double b, double c, double d);
  void setRangeInternalVar1(double ymin, double ymax, double lo, double hi);
  void setRangeInternalVar1MinPos(double ymin, double ymax, double lo, double hi);
  void setRangeInternalVar2(double xmin, double xmax, double lo, double hi);
  void setRangeInternalVar2MinPos(double xmin, double xmax, double lo, double hi);
  void setRangeInternalVar2MinNegMaxPos(double xmin, double xmax, double lo, double hi);
};

// z = c / x
class QacZTRCstFloatDivI : public QacZTRFloatUnaryExpI {
public:
  QacZTRCstFloatDivI(QacZTRFloatExpI* x, double c) : QacZTRFloatUnaryExpI(c, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// |x|
class QacZTRFloatAbsI : public QacZTRFloatUnaryExpI {
public:
  explicit QacZTRFloatAbsI(QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(0, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// x^2
class QacZTRFloatSquareI : public QacZTRFloatUnaryExpI {
public:
  explicit QacZTRFloatSquareI(QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(0, x) {}
  QAC_FLOAT_NODE_MEMBERS;
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* v) override;
};

// max(x, c)
class QacZTRFloatCstMaxI : public QacZTRFloatUnaryExpI {
public:
  QacZTRFloatCstMaxI(QacZTRFloatExpI* x, double c) : QacZTRFloatUnaryExpI(c, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// min(x, c)
class QacZTRFloatCstMinI : public QacZTRFloatUnaryExpI {
public:
  QacZTRFloatCstMinI(QacZTRFloatExpI* x, double c) : QacZTRFloatUnaryExpI(c, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// max(x, y)
class QacZTRFloatMaxI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
};

// min(x, y)
class QacZTRFloatMinI : public QacZTRFloatBinaryExpI {
public:
  using QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI;
  QAC_FLOAT_NODE_MEMBERS;
};

// x^p for a real exponent p (x >= 0); the base's constant is 1/p rounded
// downward.
class QacZTRFloatPowerI : public QacZTRFloatUnaryExpI {
public:
  QacZTRFloatPowerI(QacZTRFloatExpI* x, double p);
  QAC_FLOAT_NODE_MEMBERS;

  double _exponent;
  double _inverseUp;
};

// x^n for an integer exponent n, any sign of x.
class QacZTRFloatIntPowerI : public QacZTRFloatUnaryExpI {
public:
  QacZTRFloatIntPowerI(QacZTRFloatExpI* x, long n);
  QAC_FLOAT_NODE_MEMBERS;

  int64_t _exponent;
  int64_t _odd;
  double _inverseUp;
};

// e^x and ln x.
class QacZTRExponentI : public QacZTRFloatUnaryExpI {
public:
  explicit QacZTRExponentI(QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(0, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

class QacZTRLogI : public QacZTRFloatUnaryExpI {
public:
  explicit QacZTRLogI(QacZTRFloatExpI* x) : QacZTRFloatUnaryExpI(0, x) {}
  QAC_FLOAT_NODE_MEMBERS;
};

// The largest / smallest of an array of float expressions. The array is
// the builder's, neither copied nor freed.
class QacZTRArrayFloatMax : public QacZTRFloatExpI {
public:
  QacZTRArrayFloatMax(QacZTRManagerI* m, long n, QacZTRFloatExpI** elements);
  void display(std::ostream& out) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void whenValueInternal(QacIDemonI* demon) override;
  void whenRangeInternal(QacIDemonI* demon) override;
  virtual void whenDomainInternal(QacIDemonI* demon) { whenRangeInternal(demon); }
  // Imposes [v, +inf) on the one element that can reach v, if only one can.
  void setArrayMaxMin(double v);
  void checkAllNaNs();

  long _size;
  QacZTRFloatExpI** _elements;
};

class QacZTRArrayFloatMin : public QacZTRFloatExpI {
public:
  QacZTRArrayFloatMin(QacZTRManagerI* m, long n, QacZTRFloatExpI** elements);
  void display(std::ostream& out) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void whenValueInternal(QacIDemonI* demon) override;
  void whenRangeInternal(QacIDemonI* demon) override;
  virtual void whenDomainInternal(QacIDemonI* demon) { whenRangeInternal(demon); }
  void setArrayMinMax(double v);
  void checkAllNaNs();

  long _size;
  QacZTRFloatExpI** _elements;
};

// The most elements under one node of a built max / min tree.
inline constexpr long QacZTRSumSize = 20;

// Builders on implementation pointers: never fold.
QacZTRFloatExpI* QacAdd(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
QacZTRFloatExpI* QacSub(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
QacZTRFloatExpI* QacSub(QacZTRFloatExpI* x);
QacZTRFloatExpI* QacAdd(QacZTRFloatExpI* x, double c);
QacZTRFloatExpI* QacSub(double c, QacZTRFloatExpI* x);
QacZTRFloatExpI* QacMul(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
QacZTRFloatExpI* QacDiv(QacZTRFloatExpI* x, QacZTRFloatExpI* y);
QacZTRFloatExpI* QacDiv(double c, QacZTRFloatExpI* x);
QacZTRFloatExpI* QacDiv(long c, QacZTRFloatExpI* x);
QacZTRFloatExpI* QacSquare(QacZTRFloatExpI* x);
// x^p and x^n: 0 gives a new variable fixed to 1, a negative exponent
// 1 / x^-p, 1 x itself, 2 the square.
QacZTRFloatExpI* QacZTRPower(QacZTRFloatExpI* x, double p);
QacZTRFloatExpI* QacZTRPower(QacZTRFloatExpI* x, long n);
// The max / min of n expressions as a tree of nodes over at most 20 each.
QacZTRFloatExpI* QacZTRMax(QacZTRManagerI* m, long n, QacZTRFloatExpI** e);
QacZTRFloatExpI* QacZTRMin(QacZTRManagerI* m, long n, QacZTRFloatExpI** e);
