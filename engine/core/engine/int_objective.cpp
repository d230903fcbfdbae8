#include "engine/core/engine/int_objective.h"

#include <cmath>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/vars/int_exp.h"

namespace {
const bool integerCriterion[1] = {true};
constexpr double IntMax = 9007199254740991.0;

// A bound of minimisation form as an engine integer, saturated.
long toEngineInt(double v) {
  if (v >= IntMax) return static_cast<long>(IntMax);
  if (v <= -IntMax) return -static_cast<long>(IntMax);
  return static_cast<long>(std::floor(v));
}
}  // namespace

QacCPIntObjectiveI::QacCPIntObjectiveI(QacZTRManagerI* manager, Direction direction, QacZTRIntExpI* expr)
    : QacObjective(Simple, direction, 1, integerCriterion), _manager(manager), _expr(expr) {}

QacObjectiveValue QacCPIntObjectiveI::getMax(QacAllocator*) const {
  const double v = getDirection() == Minimize ? double(_expr->getMax()) : -double(_expr->getMin());
  return QacObjectiveValue(this, {v});
}

QacObjectiveValue QacCPIntObjectiveI::getMin(QacAllocator*) const {
  const double v = getDirection() == Minimize ? double(_expr->getMin()) : -double(_expr->getMax());
  return QacObjectiveValue(this, {v});
}

QacZTRConstraintI* QacCPIntObjectiveI::getUBCut(const QacObjectiveValue& value) const {
  const long bound = toEngineInt(value[0]);
  return getDirection() == Minimize ? QacLeCst(_expr, bound, 0) : QacGeCst(_expr, -bound, 0);
}

QacZTRConstraintI* QacCPIntObjectiveI::getImprovingCut(const QacObjectiveValue& value) const {
  const long bound = toEngineInt(value[0]) - 1;
  return getDirection() == Minimize ? QacLeCst(_expr, bound, 0) : QacGeCst(_expr, -bound, 0);
}
