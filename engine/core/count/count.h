// The number of variables of an array that take one value equals a count
// expression.
#pragma once

#include <iosfwd>

#include "engine/core/manager/rev_values.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;
class QacZTRIntExpI;

class QacZTRCardIntConstraint : public QacZTRConstraintI {
public:
  QacZTRCardIntConstraint(QacZTRManagerI* manager, QacZTRIntExpI* count, long value, long n,
                          QacZTRIntVarI* const* variables);
  void propagate() override;
  void display(std::ostream& out) const override;
  void post() override;
  bool isViolated() const override;

  void varDemon(QacZTRIntVarI* x);
  void cardDemon();
  void incrMin();
  void decrMax();
  // No further variable may take the value.
  void cardMax();
  // Every variable that can take the value takes it.
  void cardMin();
  bool isActive() const { return !isInhibited(); }

  QacZTRIntVarI* _card;
  long _value;
  long _nbVars;
  QacZTRIntVarI** _vars;
  QacZTRRevInt _nbBound;
  QacZTRRevInt _nbPossible;
};

class QacZTRCardIntVarDemonI : public QacIDemonI {
public:
  QacZTRCardIntVarDemonI(QacZTRCardIntConstraint* constraint, QacZTRIntVarI* var)
      : _constraint(constraint), _var(var) {}
  void propagate() override {
    if (_constraint->isActive()) _constraint->varDemon(_var);
  }
  void display(std::ostream& out) const override;

  QacZTRCardIntConstraint* _constraint;
  QacZTRIntVarI* _var;
};

class QacZTRCardIntCardDemonI : public QacIDemonI {
public:
  explicit QacZTRCardIntCardDemonI(QacZTRCardIntConstraint* constraint) : _constraint(constraint) {}
  void propagate() override {
    if (_constraint->isActive()) _constraint->cardDemon();
  }
  void display(std::ostream& out) const override;

  QacZTRCardIntConstraint* _constraint;
};

QacIDemonI* QacZTRCardIntVarDemon(QacZTRManagerI* manager, QacZTRCardIntConstraint* constraint, QacZTRIntVarI* var);
QacIDemonI* QacZTRCardIntCardDemon(QacZTRManagerI* manager, QacZTRCardIntConstraint* constraint);

// count = number of vars equal to value; unposted.
QacZTRConstraintI* QacCardIntEqCst(QacZTRManagerI* manager, QacZTRIntExpI* count, long value, long n,
                                   QacZTRIntVarI* const* vars);
// The same with a constant count.
QacZTRConstraintI* QacCardIntEqCst(QacZTRManagerI* manager, long number, long value, long n,
                                   QacZTRIntVarI* const* vars);
