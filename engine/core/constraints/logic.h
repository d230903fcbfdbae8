// The constant constraints, conjunction and disjunction of two constraints,
// the operators that build them with simplification, and the goals that add
// a constraint during search.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"
#include "engine/core/manager/goals.h"

class QacZTRTrueConstraintI : public QacZTRConstraintI {
public:
  using QacZTRConstraintI::QacZTRConstraintI;
  void post() override {}
  void propagate() override {}
  void metaPostDemon(QacZTRDemonI*) override {}
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return false; }
  void display(std::ostream& out) const override;
};

class QacZTRFalseConstraintI : public QacZTRConstraintI {
public:
  using QacZTRConstraintI::QacZTRConstraintI;
  void post() override {}
  void propagate() override { fail(nullptr); }
  void metaPostDemon(QacZTRDemonI*) override {}
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return true; }
  void display(std::ostream& out) const override;
};

// Both operands hold: posting posts both.
class QacBoolAndExpI : public QacBinaryConstraintI {
public:
  using QacBinaryConstraintI::QacBinaryConstraintI;
  void post() override;
  void propagate() override {}
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return _first->isFalse() || _second->isFalse(); }
  bool isFreezable() const override { return true; }
  void display(std::ostream& out) const override;
};

// One operand holds: once one is known false the other is added.
class QacBoolOrExpI : public QacBinaryConstraintI {
public:
  using QacBinaryConstraintI::QacBinaryConstraintI;
  void post() override { metaPostDemon(this); }
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return _first->isFalse() && _second->isFalse(); }
  bool isFreezable() const override { return true; }
  void display(std::ostream& out) const override;
};

// Adds its constraint when executed, recording it as the last branch.
class QacAddConstraintInternalI : public QacZTRGoalI {
public:
  QacAddConstraintInternalI(QacZTRManagerI* m, QacZTRConstraintI* ct) : QacZTRGoalI(m), _constraint(ct) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
  QacZTRConstraintI* _constraint;
};

// Adds its constraint when executed, nothing else.
class QacAddConstraintSilentAuxI : public QacZTRGoalI {
public:
  QacAddConstraintSilentAuxI(QacZTRManagerI* m, QacZTRConstraintI* ct) : QacZTRGoalI(m), _constraint(ct) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
  QacZTRConstraintI* _constraint;
};

QacZTRConstraintI* QacTrueConstraint(QacZTRManagerI* manager);

// The implementation forms of the operators.
QacZTRConstraintI* QacNot(QacZTRConstraintI* a);
QacZTRConstraintI* QacOr(QacZTRConstraintI* a, QacZTRConstraintI* b);
QacZTRConstraintI* QacAnd(QacZTRConstraintI* a, QacZTRConstraintI* b);
QacZTRConstraintI* QacEquiv(QacZTRConstraintI* a, QacZTRConstraintI* b);
QacZTRConstraintI* QacXor(QacZTRConstraintI* a, QacZTRConstraintI* b);
QacZTRConstraintI* QacImply(QacZTRConstraintI* a, QacZTRConstraintI* b);

QacZTRConstraint operator!(QacZTRConstraint a);
QacZTRConstraint operator&&(QacZTRConstraint a, QacZTRConstraint b);
QacZTRConstraint operator||(QacZTRConstraint a, QacZTRConstraint b);
QacZTRConstraint operator==(QacZTRConstraint a, QacZTRConstraint b);
QacZTRConstraint operator!=(QacZTRConstraint a, QacZTRConstraint b);
QacZTRConstraint operator<=(QacZTRConstraint a, QacZTRConstraint b);
// Adds !a || b to a's manager.
void QacIfThen(QacZTRConstraint a, QacZTRConstraint b);

QacZTRGoalI* QacAddConstraintInternal(QacZTRManagerI* manager, QacZTRConstraint ct);
QacZTRGoalI* QacAddConstraintSilentAux(QacZTRManagerI* manager, QacZTRConstraint ct);
QacZTRGoal QacAddConstraintSilent(QacZTRConstraint ct);
// The goal that adds ct as a branching decision.
QacZTRGoal QacZTRGoalOf(QacZTRConstraint ct);
