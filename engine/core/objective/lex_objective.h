// A lexicographic objective over integer criteria: the first criterion
// counts most, each later one only among equal earlier ones.
#pragma once

#include "engine/core/manager/objective.h"

class QacZTRIntExpI;

class QacCPLexIntObjectiveI : public QacObjective {
 public:
  // n criteria (2 to MaxCriteria), the expressions kept as given.
  QacCPLexIntObjectiveI(QacZTRManagerI* manager, Direction direction, long n, QacZTRIntExpI** exprs);
  QacZTRManagerI* getManager() const override { return _manager; }
  // Each criterion's maximum in minimisation form.
  QacObjectiveValue getMax(QacAllocator* allocator) const override;
  QacZTRConstraintI* getUBCut(const QacObjectiveValue& value) const override;
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& value) const override;
  QacZTRIntExpI* getExpr(long i) const { return _exprs[i]; }

 private:
  // f[i] <= bound, f[i] being criterion i in minimisation form.
  QacZTRConstraintI* atMost(long i, double bound) const;
  // The cut whose last criterion may stay equal (ub) or must improve.
  QacZTRConstraintI* cut(const QacObjectiveValue& value, bool lastMayEqual) const;

  QacZTRManagerI* _manager;
  QacZTRIntExpI* _exprs[QacObjectiveValue::MaxCriteria] = {};
};
