// What completes a float expression: the constraint that ties a computed
// expression's own domain to its operands, the wrapper that wakes a demon
// when a computed expression becomes fixed, float constants, and the goals
// that bind or bound a float variable.
#pragma once

#include <iosfwd>

#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/goals.h"
#include "engine/core/propagation/constraint.h"

class QacCPEngineI;

// Narrows a computed expression's domain to its computed range and pushes
// the domain down to its operands.
class QacZTRFloatExpEventHandlerConstraintI : public QacZTRExprEventHandlerConstraintI {
public:
  explicit QacZTRFloatExpEventHandlerConstraintI(QacZTRFloatExpI* expression)
      : QacZTRExprEventHandlerConstraintI(expression->getManager()), _expression(expression) {}
  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRFloatExpI* _expression;
};

// Runs a demon each time a watched computed expression is fixed.
class QacZTRFloatValueConstraintI : public QacIDemonI {
public:
  QacZTRFloatValueConstraintI(QacZTRFloatExpI* expression, QacIDemonI* demon)
      : _expression(expression), _demon(demon) {}
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRFloatExpI* _expression;
  QacIDemonI* _demon;
};

QacIDemonI* QacZTRFloatValueConstraint(QacCPEngineI* engine, QacZTRFloatExpI* expression, QacIDemonI* demon);
QacIDemonI* QacZTRFloatValueConstraint(QacZTRManagerI* manager, QacZTRFloatExpI* expression, QacIDemonI* demon);

// A float variable fixed at its value; not counted as a variable.
class QacZTRFloatConstI : public QacZTRFloatExpI {
public:
  QacZTRFloatConstI(QacZTRManagerI* manager, double value, const char* name = nullptr);

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  void computeRange() override {}
  void setRangeInternal(double min, double max) override;
  void whenValueInternal(QacIDemonI*) override {}
  void whenRangeInternal(QacIDemonI*) override {}
  QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI*) override { return nullptr; }
  // Whether e has the same bounds.
  bool same(const QacZTRFloatExpI* e) const { return e->_min == _min && e->_max == _max; }
  bool same(const void*, const void*, long, double v) const { return _min == v; }

private:
  static long _classId;
};

class QacZTRFloatConst : public QacZTRFloatExp {
public:
  QacZTRFloatConst(QacZTRFloatConstI* impl = nullptr) : QacZTRFloatExp(impl) {}
  QacZTRFloatConst(QacZTRManagerI* manager, double value, const char* name = nullptr);
  QacZTRFloatConstI* getImpl() const { return static_cast<QacZTRFloatConstI*>(_impl); }
};

// The goals that bind or bound a float variable.
class QacZTRFloatVarGoalI : public QacZTRGoalI {
public:
  QacZTRFloatVarGoalI(QacCPEngine engine, QacZTRFloatVar var, double value);

  QacZTRFloatVar _var;
  double _value;
};

class QacZTRFloatVarSetValueI : public QacZTRFloatVarGoalI {
public:
  using QacZTRFloatVarGoalI::QacZTRFloatVarGoalI;
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
};

class QacZTRFloatVarSetMinI : public QacZTRFloatVarGoalI {
public:
  using QacZTRFloatVarGoalI::QacZTRFloatVarGoalI;
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
};

class QacZTRFloatVarSetMaxI : public QacZTRFloatVarGoalI {
public:
  using QacZTRFloatVarGoalI::QacZTRFloatVarGoalI;
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
};

class QacFloatVarSetRangeI : public QacZTRGoalI {
public:
  QacFloatVarSetRangeI(QacCPEngine engine, QacZTRFloatVar var, double min, double max);
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

  QacZTRFloatVar _var;
  double _min;
  double _max;
};

QacZTRGoal QacZTRFloatVarSetValue(QacCPEngine engine, QacZTRFloatVar var, double value);
QacZTRGoal QacZTRFloatVarSetMin(QacCPEngine engine, QacZTRFloatVar var, double value);
QacZTRGoal QacZTRFloatVarSetMax(QacCPEngine engine, QacZTRFloatVar var, double value);
QacZTRGoal QacFloatVarSetRange(QacCPEngine engine, QacZTRFloatVar var, double min, double max);
QacZTRGoal QacSetValue(QacZTRFloatVar var, double value);
QacZTRGoal QacSetMin(QacZTRFloatVar var, double value);
QacZTRGoal QacSetMax(QacZTRFloatVar var, double value);
QacZTRGoal QacSetRange(QacZTRFloatVar var, double min, double max);
