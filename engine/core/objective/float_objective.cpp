#include "engine/core/objective/float_objective.h"

#include <cmath>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/floats/float_compare.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"

namespace {

// The integer flags of the criteria; at most MaxCriteria are read.
struct Kinds {
  bool integer[QacObjectiveValue::MaxCriteria] = {};
  Kinds(long n, QacZTRIntExpI** ints) {
    for (long i = 0; i < n && i < QacObjectiveValue::MaxCriteria; ++i) integer[i] = ints && ints[i];
  }
};

// A bound of minimisation form as an engine integer, saturated.
long toEngineInt(double v) {
  if (v >= QacObjective::IntLimit) return static_cast<long>(QacObjective::IntLimit);
  if (v <= -QacObjective::IntLimit) return -static_cast<long>(QacObjective::IntLimit);
  return static_cast<long>(std::floor(v));
}

}  // namespace

QacCPFloatObjectiveI::QacCPFloatObjectiveI(QacZTRManagerI* manager, Direction direction, long n,
                                           QacZTRIntExpI** ints, QacZTRFloatExpI** floats, double relativeTolerance,
                                           double absoluteTolerance)
    : QacObjective(n > 1 ? StaticLex : Simple, direction, n, Kinds(n, ints).integer, relativeTolerance,
                   absoluteTolerance),
      _manager(manager) {
  for (long i = 0; i < n; ++i) {
    _ints[i] = ints ? ints[i] : nullptr;
    _floats[i] = _ints[i] ? nullptr : floats[i];
  }
}

double QacCPFloatObjectiveI::bound(long i, bool upper) const {
  const bool minimize = getDirection() == Minimize;
  if (_ints[i]) {
    const double lo = double(_ints[i]->getMin()), hi = double(_ints[i]->getMax());
    return minimize ? (upper ? hi : lo) : -(upper ? lo : hi);
  }
  const double lo = _floats[i]->getMin(), hi = _floats[i]->getMax();
  return minimize ? (upper ? hi : lo) : -(upper ? lo : hi);
}

QacObjectiveValue QacCPFloatObjectiveI::getMax(QacAllocator*) const {
  QacObjectiveValue v(this, getNbCriteria());
  for (long i = 0; i < getNbCriteria(); ++i) v[i] = bound(i, true);
  return v;
}

QacObjectiveValue QacCPFloatObjectiveI::getMin(QacAllocator*) const {
  QacObjectiveValue v(this, getNbCriteria());
  for (long i = 0; i < getNbCriteria(); ++i) v[i] = bound(i, false);
  return v;
}

QacZTRConstraintI* QacCPFloatObjectiveI::atMost(long i, double b) const {
  const bool minimize = getDirection() == Minimize;
  if (_ints[i]) {
    const long k = toEngineInt(b);
    return minimize ? QacLeCst(_ints[i], k, 0) : QacGeCst(_ints[i], -k, 0);
  }
  if (b > FloatMax) return _manager->getTrueConstraint();
  QacZTRFloatExp f(_floats[i]);
  return (minimize ? (f <= b) : (f >= -b)).getImpl();
}

QacZTRConstraintI* QacCPFloatObjectiveI::improve(long i, double v) const {
  if (_ints[i]) return atMost(i, v - 1);
  const double t = improvingValue(i, v);
  // Nothing is below the lowest float.
  if (t < -FloatMax) return QacNot(_manager->getTrueConstraint());
  return atMost(i, t);
}

// From the last criterion backwards: criterion i no worse, and either
// strictly better or the cut of the criteria after it.
QacZTRConstraintI* QacCPFloatObjectiveI::cut(const QacObjectiveValue& value, bool lastMayEqual) const {
  const long n = getNbCriteria();
  QacZTRConstraintI* c = lastMayEqual ? atMost(n - 1, value[n - 1]) : improve(n - 1, value[n - 1]);
  for (long i = n - 2; i >= 0; --i) c = QacAnd(atMost(i, value[i]), QacOr(improve(i, value[i]), c));
  return c;
}

QacZTRConstraintI* QacCPFloatObjectiveI::getUBCut(const QacObjectiveValue& value) const { return cut(value, true); }

QacZTRConstraintI* QacCPFloatObjectiveI::getImprovingCut(const QacObjectiveValue& value) const {
  return cut(value, false);
}
