#include "engine/core/objective/lex_objective.h"

#include <cmath>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/vars/int_exp.h"

namespace {

const bool kIntegerCriteria[QacObjectiveValue::MaxCriteria] = {true, true, true, true, true, true, true, true,
                                                               true, true, true, true, true, true, true, true};

// A bound of minimisation form as an engine integer, saturated.
long toEngineInt(double v) {
  if (v >= QacObjective::IntLimit) return static_cast<long>(QacObjective::IntLimit);
  if (v <= -QacObjective::IntLimit) return -static_cast<long>(QacObjective::IntLimit);
  return static_cast<long>(std::floor(v));
}

}  // namespace

QacCPLexIntObjectiveI::QacCPLexIntObjectiveI(QacZTRManagerI* manager, Direction direction, long n,
                                             QacZTRIntExpI** exprs)
    : QacObjective(StaticLex, direction, n, kIntegerCriteria), _manager(manager) {
  for (long i = 0; i < n; ++i) _exprs[i] = exprs[i];
}

QacObjectiveValue QacCPLexIntObjectiveI::getMax(QacAllocator*) const {
  QacObjectiveValue v(this, getNbCriteria());
  for (long i = 0; i < getNbCriteria(); ++i)
    v[i] = getDirection() == Minimize ? double(_exprs[i]->getMax()) : -double(_exprs[i]->getMin());
  return v;
}

QacZTRConstraintI* QacCPLexIntObjectiveI::atMost(long i, double bound) const {
  const long b = toEngineInt(bound);
  return getDirection() == Minimize ? QacLeCst(_exprs[i], b, 0) : QacGeCst(_exprs[i], -b, 0);
}

// From the last criterion backwards: criterion i no worse, and either
// strictly better or the cut of the criteria after it.
QacZTRConstraintI* QacCPLexIntObjectiveI::cut(const QacObjectiveValue& value, bool lastMayEqual) const {
  const long n = getNbCriteria();
  auto improve = [&](long i) { return atMost(i, value[i] - 1); };
  QacZTRConstraintI* last = lastMayEqual ? atMost(n - 1, value[n - 1]) : improve(n - 1);
  QacZTRConstraintI* c = QacAnd(QacOr(last, improve(n - 2)), atMost(n - 2, value[n - 2]));
  for (long i = n - 3; i >= 0; --i) c = QacAnd(atMost(i, value[i]), QacOr(improve(i), c));
  return c;
}

QacZTRConstraintI* QacCPLexIntObjectiveI::getUBCut(const QacObjectiveValue& value) const { return cut(value, true); }

QacZTRConstraintI* QacCPLexIntObjectiveI::getImprovingCut(const QacObjectiveValue& value) const {
  return cut(value, false);
}
