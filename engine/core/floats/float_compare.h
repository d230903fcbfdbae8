// Comparisons between float expressions and against constants, bounds
// consistent, reifiable; and the operators that build them.
#pragma once

#include <concepts>
#include <iosfwd>

#include "engine/core/floats/float_exp.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_handles.h"

// The zero tolerance: the double just above the smallest normal double.
extern const double QacZTRFloatMin;

// A comparison of two float expressions.
class QacZTRFloatBinaryCtI : public QacZTRConstraintI {
public:
  QacZTRFloatBinaryCtI(QacZTRFloatExpI* x, QacZTRFloatExpI* y, long reversed = 0)
      : QacZTRConstraintI(x->getManager()), _reversed(reversed), _x(x), _y(y) {}
  bool isFreezable() const override { return true; }

  long _reversed;
  QacZTRFloatExpI* _x;
  QacZTRFloatExpI* _y;

protected:
  void attachRange(QacIDemonI* demon);
  void writeAs(std::ostream& out, const char* op, const char* reversedOp) const;
};

// A comparison of a float expression with a constant. On a variable it is
// enforced by its first propagation alone.
class QacZTRFloatCstCtI : public QacZTRUnaryConstraintI {
public:
  QacZTRFloatCstCtI(QacZTRFloatExpI* x, double c, long reversed = 0)
      : QacZTRUnaryConstraintI(x), _reversed(reversed), _c(c), _x(x) {}
  bool isFreezable() const override { return true; }
  // Not a computed expression's own demon: attaching it to x must not take
  // it for one.
  QacZTRExprI* getExpr() const override { return nullptr; }

  long _reversed;
  double _c;
  QacZTRFloatExpI* _x;

protected:
  void writeAs(std::ostream& out, const char* op, const char* reversedOp) const;
};

class QacZTREqFloatConstraintI : public QacZTRFloatBinaryCtI {
public:
  using QacZTRFloatBinaryCtI::QacZTRFloatBinaryCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRNeqFloatConstraintI : public QacZTRFloatBinaryCtI {
public:
  using QacZTRFloatBinaryCtI::QacZTRFloatBinaryCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
  // Run by the demons when x (y) is fixed.
  void check();
};

class QacZTRLeFloatConstraintI : public QacZTRFloatBinaryCtI {
public:
  using QacZTRFloatBinaryCtI::QacZTRFloatBinaryCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRLtFloatConstraintI : public QacZTRFloatBinaryCtI {
public:
  using QacZTRFloatBinaryCtI::QacZTRFloatBinaryCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTREqFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRNeqFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void postAndPropagate() override { QacZTRConstraintI::postAndPropagate(); }
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRLeFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRGeFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRLtFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void postAndPropagate() override { QacZTRConstraintI::postAndPropagate(); }
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTRGtFloatCstConstraintI : public QacZTRFloatCstCtI {
public:
  using QacZTRFloatCstCtI::QacZTRFloatCstCtI;
  void postAndPropagate() override { QacZTRConstraintI::postAndPropagate(); }
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
  void display(std::ostream& out) const override;
};

class QacZTREqNullConstraintI : public QacZTRFloatCstCtI {
public:
  explicit QacZTREqNullConstraintI(QacZTRFloatExpI* x) : QacZTRFloatCstCtI(x, 0.0) {}
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
};

class QacZTRNeqNullConstraintI : public QacZTRFloatCstCtI {
public:
  explicit QacZTRNeqNullConstraintI(QacZTRFloatExpI* x) : QacZTRFloatCstCtI(x, 0.0) {}
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isViolated() const override;
  QacZTRConstraintI* makeOpposite() override;
};

// Builders: constraints not yet added.
QacZTRConstraint operator==(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator==(QacZTRFloatExp x, double c);
QacZTRConstraint operator==(double c, QacZTRFloatExp x);
QacZTRConstraint operator!=(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator!=(QacZTRFloatExp x, double c);
QacZTRConstraint operator!=(double c, QacZTRFloatExp x);
QacZTRConstraint operator<=(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator>=(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator<(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator>(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRConstraint operator<=(QacZTRFloatExp x, double c);
QacZTRConstraint operator>=(double c, QacZTRFloatExp x);
QacZTRConstraint operator>=(QacZTRFloatExp x, double c);
QacZTRConstraint operator<=(double c, QacZTRFloatExp x);
QacZTRConstraint operator<(QacZTRFloatExp x, double c);
QacZTRConstraint operator>(double c, QacZTRFloatExp x);
QacZTRConstraint operator>(QacZTRFloatExp x, double c);
QacZTRConstraint operator<(double c, QacZTRFloatExp x);
QacZTRConstraint QacNull(QacZTRFloatExp x);
// Integer expressions against float expressions and doubles.
QacZTRConstraint operator==(QacZTRIntExp i, QacZTRFloatExp f);
QacZTRConstraint operator==(QacZTRFloatExp f, QacZTRIntExp i);
QacZTRConstraint operator<=(QacZTRIntExp i, QacZTRFloatExp f);
QacZTRConstraint operator<=(QacZTRFloatExp f, QacZTRIntExp i);
QacZTRConstraint operator>=(QacZTRIntExp i, QacZTRFloatExp f);
QacZTRConstraint operator>=(QacZTRFloatExp f, QacZTRIntExp i);
// Integer expressions against doubles: i converted to a float expression.
// Templates, so that an integer literal keeps to the integer comparisons.
QacZTRConstraint QacZTRIntEqFloatCst(QacZTRIntExp i, double c);
QacZTRConstraint QacZTRIntLeFloatCst(QacZTRIntExp i, double c, long reversed);
QacZTRConstraint QacZTRIntGeFloatCst(QacZTRIntExp i, double c, long reversed);
template <std::floating_point D>
QacZTRConstraint operator==(QacZTRIntExp i, D c) { return QacZTRIntEqFloatCst(i, c); }
template <std::floating_point D>
QacZTRConstraint operator==(D c, QacZTRIntExp i) { return QacZTRIntEqFloatCst(i, c); }
template <std::floating_point D>
QacZTRConstraint operator<=(QacZTRIntExp i, D c) { return QacZTRIntLeFloatCst(i, c, 0); }
template <std::floating_point D>
QacZTRConstraint operator>=(D c, QacZTRIntExp i) { return QacZTRIntLeFloatCst(i, c, 1); }
template <std::floating_point D>
QacZTRConstraint operator>=(QacZTRIntExp i, D c) { return QacZTRIntGeFloatCst(i, c, 0); }
template <std::floating_point D>
QacZTRConstraint operator<=(D c, QacZTRIntExp i) { return QacZTRIntGeFloatCst(i, c, 1); }
