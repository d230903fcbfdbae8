// Integer expressions seen as floats: a float variable that mirrors the
// integer variable behind an integer expression, tied to it both ways. The
// integer bounds +-QacIntMax stand for the float infinities.
#pragma once

#include <iosfwd>

#include "engine/core/floats/float_exp.h"
#include "engine/core/propagation/constraint.h"

class QacCPEngineI;
class QacZTRIntExpI;
class QacZTRIntVarI;
class QacZTRIntExp;
class QacZTRConstraint;

class QacZTRIntExp2QacFloatExpI : public QacZTRFloatExpI {
public:
  explicit QacZTRIntExp2QacFloatExpI(QacZTRIntExpI* e);

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  void computeRange() override;
  QacZTRIntVarI* getIntVar() const override { return _var; }
  void display(std::ostream& out) const override;

  QacZTRIntVarI* _var;

private:
  static long _classId;
};

// Integer side: narrows the float domain to the integer bounds.
class QacFromIntExpToFloatVarI : public QacIDemonI {
public:
  explicit QacFromIntExpToFloatVarI(QacZTRFloatExpI* expression) : _expression(expression) {}
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRFloatExpI* _expression;
};

// Float side: narrows the integer variable to the integers inside the float
// domain.
class QacFromFloatVarToIntExp : public QacZTRConstraintI {
public:
  QacFromFloatVarToIntExp(QacZTRFloatExpI* expression, QacZTRIntVarI* var)
      : QacZTRConstraintI(expression->getManager()), _expression(expression), _var(var) {}
  void post() override;
  void propagate() override;

  QacZTRFloatExpI* _expression;
  QacZTRIntVarI* _var;
};

QacIDemonI* QacFromIntExpToFloatVar(QacCPEngineI* engine, QacZTRFloatExpI* expression);
QacIDemonI* QacFromIntExpToFloatVar(QacZTRManagerI* manager, QacZTRFloatExpI* expression);
// The float image of e, named as e, on e's manager.
QacZTRFloatExpI* QacZTRMakeQacIntExp2QacFloatExpI(QacZTRIntExpI* e);

// (1 - b) * y + b * x with b the truth value of c: x when c holds, else y.
QacZTRFloatExp QacConditional(QacZTRConstraint c, QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp QacConditional(QacZTRConstraint c, QacZTRFloatExp x, double y);
QacZTRFloatExp QacConditional(QacZTRConstraint c, double x, QacZTRFloatExp y);
QacZTRFloatExp QacConditional(QacZTRConstraint c, double x, double y);
