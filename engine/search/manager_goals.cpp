#include "engine/search/manager_goals.h"

#include <cmath>
#include <ios>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/objective.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/strategy_manager.h"

namespace {

class QacSilentSetValueI : public QacZTRGoalI {
public:
  QacSilentSetValueI(QacZTRManagerI* m, QacZTRIntVarI* x, long v) : QacZTRGoalI(m), _x(x), _v(v) {}
  QacZTRGoalI* execute() override {
    _x->setValue(_v);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSilentSetValue"); }

private:
  QacZTRIntVarI* _x;
  long _v;
};

class QacSilentRemoveValueI : public QacZTRGoalI {
public:
  QacSilentRemoveValueI(QacZTRManagerI* m, QacZTRIntVarI* x, long v) : QacZTRGoalI(m), _x(x), _v(v) {}
  QacZTRGoalI* execute() override {
    _x->removeValue(_v);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSilentRemoveValue"); }

private:
  QacZTRIntVarI* _x;
  long _v;
};

class QacSilentInstantiateI : public QacZTRGoalI {
public:
  QacSilentInstantiateI(QacZTRManagerI* m, QacZTRIntVarI* x) : QacZTRGoalI(m), _x(x) {}
  QacZTRGoalI* execute() override {
    if (_x->isBound()) return nullptr;
    const long v = _x->getMin();
    return QacSilentOr(QacSilentSetValue(_manager, _x, v), QacAnd(QacSilentRemoveValue(_manager, _x, v), this));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSilentInstantiate"); }

private:
  QacZTRIntVarI* _x;
};

class QacSMFixObjRangeI : public QacZTRGoalI {
public:
  QacSMFixObjRangeI(QacZTRManagerI* m, const QacObjective* objective, QacZTRIntExpI* expr, QacObjectiveValue* lo,
                    QacObjectiveValue* hi)
      : QacZTRGoalI(m), _objective(objective), _expr(expr), _lo(lo), _hi(hi) {}
  QacZTRGoalI* execute() override {
    if (_objective->getNbCriteria() != 1 || _lo->getCount() < 1 || _hi->getCount() < 1) return nullptr;
    // Values are in minimisation form: a maximised expression is their
    // opposite.
    const bool max = _objective->getDirection() == QacObjective::Maximize;
    const double lo = max ? -(*_hi)[0] : (*_lo)[0];
    const double hi = max ? -(*_lo)[0] : (*_hi)[0];
    if (lo > QacObjective::IntLimit || hi < -QacObjective::IntLimit || lo > hi) fail();
    if (lo > -QacObjective::IntLimit) _expr->setMin(static_cast<long>(std::ceil(lo)));
    if (hi < QacObjective::IntLimit) _expr->setMax(static_cast<long>(std::floor(hi)));
    const double min = static_cast<double>(_expr->getMin());
    const double maxValue = static_cast<double>(_expr->getMax());
    (*_lo)[0] = max ? -maxValue : min;
    (*_hi)[0] = max ? -min : maxValue;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSMFixObjRange"); }

private:
  const QacObjective* _objective;
  QacZTRIntExpI* _expr;
  QacObjectiveValue* _lo;
  QacObjectiveValue* _hi;
};

class DisplayObjGoalI : public QacZTRGoalI {
public:
  DisplayObjGoalI(QacZTRManagerI* m, QacZTRIntExpI* expr, std::ostream& out) : QacZTRGoalI(m), _expr(expr), _out(out) {}
  QacZTRGoalI* execute() override {
    const std::streamsize precision = _out.precision(20);
    const std::ios_base::fmtflags flags = _out.flags();
    _out << std::fixed << static_cast<double>(_expr->getMin()) << ".." << static_cast<double>(_expr->getMax())
         << std::endl;
    _out.flags(flags);
    _out.precision(precision);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "DisplayObjGoal"); }

private:
  QacZTRIntExpI* _expr;
  std::ostream& _out;
};

class QacStrategyManagerDisplayDomainsI : public QacZTRGoalI {
public:
  QacStrategyManagerDisplayDomainsI(QacZTRManagerI* m, QacStrategyManagerI* sm, std::ostream& out)
      : QacZTRGoalI(m), _sm(sm), _out(out) {}
  QacZTRGoalI* execute() override {
    _sm->displayDomains(_out);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacStrategyManagerDisplayDomains"); }

private:
  QacStrategyManagerI* _sm;
  std::ostream& _out;
};

class QacInternalInitializeImpactGoalI : public QacZTRGoalI {
public:
  QacInternalInitializeImpactGoalI(QacZTRManagerI* m, QacStrategyManagerI* sm, long probes)
      : QacZTRGoalI(m), _sm(sm), _probes(probes) {}
  QacZTRGoalI* execute() override {
    if (QacIntImpactEstimator* estimator = _sm->getImpactEstimator()) {
      const long n = _sm->getMaxVarIndex() + 1;
      long count = 0;
      for (long k = 0; k < n; ++k) count += _sm->getIntVarByIndex(k) != nullptr;
      QacZTRIntVarArray vars;
      vars._ctor(_manager, count);
      for (long k = 0, i = 0; k < n; ++k)
        if (QacZTRIntVarI* x = _sm->getIntVarByIndex(k)) vars[i++] = x;
      estimator->estimate(vars, _probes);
    }
    return QacGoalFailAux(_manager);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacInternalInitializeImpactGoal"); }

private:
  QacStrategyManagerI* _sm;
  long _probes;
};

// The demons: a domain change of a model variable, a bound change of the
// objective.
enum class Watch { Int, Bool, Objective };

template <Watch W>
class QacStrategyManagerDemonT : public QacIDemonI {
public:
  QacStrategyManagerDemonT(QacStrategyManagerI* sm, QacZTRIntVarI* x) : _sm(sm), _x(x) {}
  void propagate() override {
    if constexpr (W == Watch::Objective)
      _sm->objChanged(_x);
    else
      _sm->domainChanged(_x);
  }
  void display(std::ostream& out) const override {
    out << (W == Watch::Int    ? "QacStrategyManagerChangeDemonIntVar"
            : W == Watch::Bool ? "QacStrategyManagerChangeDemonBoolVar"
                               : "QacStrategyManagerIntObjChangeDemon");
  }
  QacZTRExprI* getExpr() const override { return _x; }

private:
  QacStrategyManagerI* _sm;
  QacZTRIntVarI* _x;
};

}  // namespace

QacZTRGoalI* QacSilentSetValue(QacZTRManagerI* m, QacZTRIntVarI* x, long v) {
  return new (m) QacSilentSetValueI(m, x, v);
}
QacZTRGoalI* QacSilentRemoveValue(QacZTRManagerI* m, QacZTRIntVarI* x, long v) {
  return new (m) QacSilentRemoveValueI(m, x, v);
}
QacZTRGoalI* QacSilentInstantiate(QacZTRManagerI* m, QacZTRIntVarI* x) { return new (m) QacSilentInstantiateI(m, x); }
QacZTRGoalI* QacSMFixObjRange(QacZTRManagerI* m, const QacObjective* objective, QacZTRIntExpI* expr,
                              QacObjectiveValue* lo, QacObjectiveValue* hi) {
  return new (m) QacSMFixObjRangeI(m, objective, expr, lo, hi);
}
QacZTRGoalI* DisplayObjGoal(QacZTRManagerI* m, QacZTRIntExpI* expr, std::ostream& out) {
  return new (m) DisplayObjGoalI(m, expr, out);
}
QacZTRGoalI* QacStrategyManagerDisplayDomains(QacZTRManagerI* m, QacStrategyManagerI* sm, std::ostream& out) {
  return new (m) QacStrategyManagerDisplayDomainsI(m, sm, out);
}
QacZTRGoalI* QacInternalInitializeImpactGoal(QacZTRManagerI* m, QacStrategyManagerI* sm, long probes) {
  return new (m) QacInternalInitializeImpactGoalI(m, sm, probes);
}
QacIDemonI* QacStrategyManagerChangeDemonIntVar(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x) {
  return new (m) QacStrategyManagerDemonT<Watch::Int>(sm, x);
}
QacIDemonI* QacStrategyManagerChangeDemonBoolVar(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x) {
  return new (m) QacStrategyManagerDemonT<Watch::Bool>(sm, x);
}
QacIDemonI* QacStrategyManagerIntObjChangeDemon(QacZTRManagerI* m, QacStrategyManagerI* sm, QacZTRIntVarI* x) {
  return new (m) QacStrategyManagerDemonT<Watch::Objective>(sm, x);
}

void QacStrategyManagerCtI::post() { _strategyManager->post(); }
void QacStrategyManagerCtI::propagate() { _strategyManager->propagate(); }
void QacStrategyManagerCtI::display(std::ostream& out) const { out << "QacStrategyManagerCt"; }
