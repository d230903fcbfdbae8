// An objective with float criteria: one float expression, or several
// criteria in lexicographic order where integer and float ones mix. Float
// criteria improve by the objective's tolerances, integer ones by 1.
#pragma once

#include "engine/core/manager/objective.h"

class QacZTRFloatExpI;
class QacZTRIntExpI;

class QacCPFloatObjectiveI : public QacObjective {
 public:
  // n criteria (1 to MaxCriteria); for each, exactly one of ints[i] and
  // floats[i] is set. Several criteria compare lexicographically.
  QacCPFloatObjectiveI(QacZTRManagerI* manager, Direction direction, long n, QacZTRIntExpI** ints,
                       QacZTRFloatExpI** floats, double relativeTolerance = 1e-4, double absoluteTolerance = 1e-9);
  QacZTRManagerI* getManager() const override { return _manager; }
  // Each criterion's maximum, or minimum, in minimisation form.
  QacObjectiveValue getMax(QacAllocator* allocator) const override;
  QacObjectiveValue getMin(QacAllocator* allocator) const override;
  QacZTRConstraintI* getUBCut(const QacObjectiveValue& value) const override;
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& value) const override;
  QacZTRFloatExpI* getFloatCriterion(long i) const { return _floats[i]; }

 private:
  // Criterion i in minimisation form at most the bound.
  QacZTRConstraintI* atMost(long i, double bound) const;
  // Criterion i strictly better than v.
  QacZTRConstraintI* improve(long i, double v) const;
  QacZTRConstraintI* cut(const QacObjectiveValue& value, bool lastMayEqual) const;
  // The bound of criterion i in minimisation form: its max, or its min.
  double bound(long i, bool upper) const;

  QacZTRManagerI* _manager;
  QacZTRIntExpI* _ints[QacObjectiveValue::MaxCriteria] = {};
  QacZTRFloatExpI* _floats[QacObjectiveValue::MaxCriteria] = {};
};
