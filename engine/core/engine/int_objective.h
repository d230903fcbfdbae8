// An objective over one integer expression, minimised or maximised: the
// engine's objective until the objective library takes its place.
#pragma once

#include "engine/core/manager/objective.h"

class QacZTRIntExpI;

class QacCPIntObjectiveI : public QacObjective {
 public:
  QacCPIntObjectiveI(QacZTRManagerI* manager, Direction direction, QacZTRIntExpI* expr);
  QacZTRManagerI* getManager() const override { return _manager; }
  // In minimisation form: the expression's maximum, negated when maximising.
  QacObjectiveValue getMax(QacAllocator* allocator) const override;
  QacObjectiveValue getMin(QacAllocator* allocator) const override;
  QacZTRConstraintI* getUBCut(const QacObjectiveValue& value) const override;
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& value) const override;
  QacZTRIntExpI* getExpr() const { return _expr; }

 private:
  QacZTRManagerI* _manager;
  QacZTRIntExpI* _expr;
};
