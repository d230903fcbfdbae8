// The small goals, change demons and linking constraint of the default-search
// strategy manager. Goals and demons live on the manager's heap and go with
// it.
#pragma once

#include <iosfwd>

#include "engine/core/manager/goals.h"
#include "engine/core/propagation/constraint.h"

class QacZTRManagerI;
class QacZTRIntVarI;
class QacZTRIntExpI;
class QacObjective;
class QacObjectiveValue;
class QacStrategyManagerI;

// Domain changes by the variable's own operations; the choice point of the
// instantiation counts no fail on its second branch.
QacZTRGoalI* QacSilentSetValue(QacZTRManagerI* m, QacZTRIntVarI* x, long v);
QacZTRGoalI* QacSilentRemoveValue(QacZTRManagerI* m, QacZTRIntVarI* x, long v);
QacZTRGoalI* QacSilentInstantiate(QacZTRManagerI* m, QacZTRIntVarI* x);

// Narrows a single-criterion objective, whose integer expression is expr, to
// [lo, hi] (values in minimisation form), then writes the propagated bounds
// back into lo and hi. With several criteria nothing is written back.
QacZTRGoalI* QacSMFixObjRange(QacZTRManagerI* m, const QacObjective* objective, QacZTRIntExpI* expr,
                              QacObjectiveValue* lo, QacObjectiveValue* hi);
// Prints the objective expression's bounds as "min..max" with 20 digits.
QacZTRGoalI* DisplayObjGoal(QacZTRManagerI* m, QacZTRIntExpI* expr, std::ostream& out);
// Prints the strategy manager's domains.
QacZTRGoalI* QacStrategyManagerDisplayDomains(QacZTRManagerI* m, QacStrategyManagerI* sm, std::ostream& out);
// Has the manager's impact estimator probe its variables, then fails: only
// the estimator's data change.
QacZTRGoalI* QacInternalInitializeImpactGoal(QacZTRManagerI* m, QacStrategyManagerI* sm, long probes);

// Demons that report a change to the strategy manager.
QacIDemonI* QacStrategyManagerChangeDemonIntVar(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x);
QacIDemonI* QacStrategyManagerChangeDemonBoolVar(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x);
QacIDemonI* QacStrategyManagerIntObjChangeDemon(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x);

// Links the strategy manager to propagation: posting it attaches the change
// demons; it propagates the manager's conflicts when woken.
class QacStrategyManagerCtI : public QacZTRConstraintI {
public:
  QacStrategyManagerCtI(QacZTRManagerI* manager, QacStrategyManagerI* sm)
      : QacZTRConstraintI(manager), _strategyManager(sm) {}
  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;

private:
  QacStrategyManagerI* _strategyManager;
};
