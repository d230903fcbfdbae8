#include "engine/search/int_goals.h"

#include <climits>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/search/engine_state.h"
#include "engine/search/strategy_manager.h"

QacStrategyManagerI* QacGetStrategyManager(const QacZTRManagerI* manager) {
  QacGoalEngineState* state = QacGoalEngineState::Find(manager);
  return state ? state->getStrategyManager() : nullptr;
}

namespace QacIntGoalOps {

void displayText(std::ostream& out, const char* text) { out << text; }

QacZTRGoalI* SetMinBasic::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (x->getMin() >= v) return nullptr;
  if (x->getMax() < v) return QacGoalFailAux(m);
  x->setMin(v);
  return nullptr;
}

QacZTRGoalI* SetMaxBasic::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (v >= x->getMax()) return nullptr;
  if (v < x->getMin()) return QacGoalFailAux(m);
  x->setMax(v);
  return nullptr;
}

// The decision is recorded before the feasibility test: a failing one too.
QacZTRGoalI* SetMinInternal::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (v <= x->getMin()) return nullptr;
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m)) sm->getBranchInfo()->setGreaterEqual(x, v);
  return SetMinBasic::apply(m, x, v, 0);
}

QacZTRGoalI* SetMaxInternal::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (v >= x->getMax()) return nullptr;
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m)) sm->getBranchInfo()->setLowerEqual(x, v);
  return SetMaxBasic::apply(m, x, v, 0);
}

QacZTRGoalI* SetValueBranch::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m))
    sm->branchLeftEqual(x, v);
  else
    x->setValue(v);
  return nullptr;
}

QacZTRGoalI* RemoveValueBranch::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long) {
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m))
    sm->branchRightDiff(x, v);
  else
    x->removeValue(v);
  return nullptr;
}

QacZTRGoalI* SetMinBranch::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long right) {
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m))
    sm->branchGreaterOrEqual(x, v, right);
  else
    x->setMin(v);
  return nullptr;
}

QacZTRGoalI* SetMaxBranch::apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long right) {
  if (QacStrategyManagerI* sm = QacGetStrategyManager(m))
    sm->branchLessOrEqual(x, v, right);
  else
    x->setMax(v);
  return nullptr;
}

void SetValueBranch::display(std::ostream& out, QacZTRIntVarI* x, long v) {
  out << "SetValue(" << QacZTRIntExp(x) << ", " << v << ") ";
}

void RemoveValueBranch::display(std::ostream& out, QacZTRIntVarI* x, long v) {
  out << "RemoveValue(" << QacZTRIntExp(x) << ", " << v << ") ";
}

}  // namespace QacIntGoalOps

long QacZTRIntSelectI::select(QacZTRIntVar x) { return x._getMin(); }

long QacZTRIntSelectEvalI::select(QacZTRIntVar x) {
  QacZTRIntVarI* var = x.getVarImpl();
  long best = var->getMin();
  long bestEval = LONG_MAX;
  const long max = var->getMax();
  for (long v = best;; v = var->getNextHigher(v)) {
    const long e = _function(v, x);
    if (e < bestEval) {
      bestEval = e;
      best = v;
    }
    if (v >= max) break;
  }
  return best;
}

void QacZTRIntSelect::_ctor(QacZTRManagerI* m, QacZTRIntEvalFunction f) {
  _impl = new (m->getHeap()) QacZTRIntSelectEvalI(f);
}

namespace {

inline long selectValue(QacZTRIntSelectI* select, QacZTRIntVarI* x) {
  return select ? select->select(QacZTRIntVar(x)) : x->getMin();
}

template <class G, class... A>
QacZTRGoalI* make(QacZTRManagerI* m, A... args) {
  return new (m->getHeap()) G(m, args...);
}

}  // namespace

template <bool Best>
QacZTRGoalI* QacInstantiateT<Best>::execute() {
  QacZTRIntVarI* x = _var;
  if (x->isBound()) return nullptr;
  const long v = selectValue(_select, x);
  QacZTRManagerI* m = _manager;
  QacZTRGoalI* remove = make<QacRemoveValueBranchInternalGoalI>(m, x, v);
  return QacOr(make<QacSetValueBranchInternalGoalI>(m, x, v), Best ? remove : QacAnd(remove, this));
}
template class QacInstantiateT<false>;
template class QacInstantiateT<true>;

template <bool Basic>
QacZTRGoalI* QacDichotomizeT<Basic>::execute() {
  QacZTRIntVarI* x = _var;
  if (x->isBound()) return nullptr;
  QacZTRManagerI* m = _manager;
  const long a = x->getMin();
  const long b = x->getMax();
  if (a + 1 == b) {
    const long v = _upperFirst ? b : a;
    if (Basic) return QacOr(make<QacSetValueBasicI>(m, x, v), make<QacRemoveValueBasicI>(m, x, v));
    return QacOr(make<QacSetValueBranchInternalGoalI>(m, x, v), make<QacRemoveValueBranchInternalGoalI>(m, x, v));
  }
  // Truncated toward zero; the halves are [a, mid] and [mid + 1, b].
  const long mid = static_cast<long>((static_cast<__int128>(a) + b) / 2);
  QacZTRGoalI* lower;
  QacZTRGoalI* upper;
  if (Basic) {
    lower = make<QacSetMaxBasicI>(m, x, mid);
    upper = make<QacSetMinBasicI>(m, x, mid + 1);
  } else {
    lower = make<QacSetMaxInternalGoalI>(m, x, mid);
    upper = make<QacSetMinInternalGoalI>(m, x, mid + 1);
  }
  return QacAnd(_upperFirst ? QacOr(upper, lower) : QacOr(lower, upper), this);
}
template class QacDichotomizeT<false>;
template class QacDichotomizeT<true>;

template <bool Best>
QacZTRGoalI* QacIntGenerateT<Best>::execute() {
  const long i = _function(_vars);
  if (i < 0) return nullptr;
  QacZTRManagerI* m = _manager;
  if (Best) return QacAnd(make<QacZTRIntBestInstantiateI>(m, _vars[i], _select), this);
  return QacAnd(make<QacZTRIntVarInstantiateI>(m, _vars[i], _select), this);
}
template class QacIntGenerateT<false>;
template class QacIntGenerateT<true>;

QacZTRGoalI* QacZTRIntGenerate2I::execute() {
  const long i = _chooser->choose(_vars);
  if (i < 0) return nullptr;
  return QacAnd(make<QacZTRIntVarInstantiateI>(_manager, _vars[i], _select), this);
}

QacZTRGoalI* QacFastIntGenerateI::execute() {
  const long n = _vars._getSize();
  QacZTRIntVarI** vars = _vars.getImpl();
  long i = _next;
  while (i < n && vars[i]->isBound()) ++i;
  if (i == n) return nullptr;
  if (i != _next) {
    _manager->saveValue(&_next);
    _next = i;
  }
  return QacAnd(make<QacZTRIntVarInstantiateI>(_manager, vars[i], _select), this);
}

void QacFastIntGenerateI::display(std::ostream& out) const { out << "QacFastIntGenerateI"; }

namespace {

// Caps the variable at the bound cell before the searched goal runs.
class QacCapGoal : public QacZTRGoalI {
public:
  QacCapGoal(QacZTRManagerI* m, QacZTRIntVarI* x, const long* cap) : QacZTRGoalI(m), _var(x), _cap(cap) {}
  QacZTRGoalI* execute() override {
    _var->setMax(*_cap);
    return nullptr;
  }

private:
  QacZTRIntVarI* _var;
  const long* _cap;
};

}  // namespace

// Every solution tightens the cap and restarts; the last solution found is
// searched again with the limits off, so the outer search keeps it.
QacZTRGoalI* QacIntMinimizeGoalI::execute() {
  QacZTRManagerI* m = _manager;
  const long step = _step ? _step : 1;
  long cap = LONG_MAX;
  long best = LONG_MAX;
  bool found = false;
  m->startNewSearch(QacAnd(new (m->getHeap()) QacCapGoal(m, _var, &cap), _goal));
  while (m->searchNext()) {
    found = true;
    best = _var->getMin();
    if (best < LONG_MIN + step) break;
    cap = best - step;
    m->restartSearch();
  }
  if (!found) {
    m->endSearch();
    m->fail();
  }
  cap = best;
  m->restartSearch();
  const long saved = m->setLimitsStatus(0);
  m->searchNext();
  m->setLimitsStatus(saved);
  m->endSearch();
  return nullptr;
}

// Builders.
QacZTRGoalI* QacSetValueBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetValueBranchInternalGoalI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacRemoveValueBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacRemoveValueBranchInternalGoalI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacSetValue(QacZTRIntVar x, long v) { return QacSetValueBranchInternalGoal(x._getManagerI(), x, v); }
QacZTRGoalI* QacRemoveValue(QacZTRIntVar x, long v) {
  return QacRemoveValueBranchInternalGoal(x._getManagerI(), x, v);
}
QacZTRGoalI* QacSetMinInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetMinInternalGoalI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacSetMaxInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetMaxInternalGoalI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacSetMin(QacZTRIntVar x, long v) { return QacSetMinInternalGoal(x._getManagerI(), x, v); }
QacZTRGoalI* QacSetMax(QacZTRIntVar x, long v) { return QacSetMaxInternalGoal(x._getManagerI(), x, v); }
QacZTRGoalI* QacSetMinBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v, long right) {
  return make<QacSetMinBranchInternalGoalI>(m, x.getVarImpl(), v, right);
}
QacZTRGoalI* QacSetMaxBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v, long right) {
  return make<QacSetMaxBranchInternalGoalI>(m, x.getVarImpl(), v, right);
}
QacZTRGoalI* QacSetMinLeft(QacZTRIntVar x, long v) { return QacSetMinBranchInternalGoal(x._getManagerI(), x, v, 0); }
QacZTRGoalI* QacSetMinRight(QacZTRIntVar x, long v) { return QacSetMinBranchInternalGoal(x._getManagerI(), x, v, 1); }
QacZTRGoalI* QacSetMaxLeft(QacZTRIntVar x, long v) { return QacSetMaxBranchInternalGoal(x._getManagerI(), x, v, 0); }
QacZTRGoalI* QacSetMaxRight(QacZTRIntVar x, long v) { return QacSetMaxBranchInternalGoal(x._getManagerI(), x, v, 1); }
QacZTRGoalI* QacSetValueBasic(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetValueBasicI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacRemoveValueBasic(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacRemoveValueBasicI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacSetMinBasic(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetMinBasicI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacSetMaxBasic(QacZTRManagerI* m, QacZTRIntVar x, long v) {
  return make<QacSetMaxBasicI>(m, x.getVarImpl(), v);
}
QacZTRGoalI* QacDichotomize(QacZTRIntVar x, long upperFirst) {
  return make<QacZTRDichotomizeGoalI>(x._getManagerI(), x.getVarImpl(), upperFirst);
}
QacZTRGoalI* QacDichotomizeBasic(QacZTRIntVar x, long upperFirst) {
  return make<QacDichotomizeBasicInternalI>(x._getManagerI(), x.getVarImpl(), upperFirst);
}
QacZTRGoalI* QacInstantiate(QacZTRIntVar x, QacZTRIntSelect select) {
  return make<QacZTRIntVarInstantiateI>(x._getManagerI(), x.getVarImpl(), select.getImpl());
}
QacZTRGoalI* QacBestInstantiate(QacZTRIntVar x, QacZTRIntSelect select) {
  return make<QacZTRIntBestInstantiateI>(x._getManagerI(), x.getVarImpl(), select.getImpl());
}
QacZTRGoalI* QacGenerate(QacZTRIntVarArray vars, QacZTRIntChoiceFunction f, QacZTRIntSelect select) {
  QacZTRManagerI* m = vars._getManagerI();
  if (f == QacChooseFirstUnboundInt || f == QacChooseFirstNonFixedInt)
    return make<QacFastIntGenerateI>(m, vars, select.getImpl());
  return make<QacZTRIntGenerateI>(m, vars, f, select.getImpl());
}
QacZTRGoalI* QacGenerate(QacZTRIntVarArray vars, QacZTRChooseIntVar chooser, QacZTRIntSelect select) {
  return make<QacZTRIntGenerate2I>(vars._getManagerI(), vars, chooser.getImpl(), select.getImpl());
}
QacZTRGoalI* QacBestGenerate(QacZTRIntVarArray vars, QacZTRIntChoiceFunction f, QacZTRIntSelect select) {
  return make<QacZTRIntBestGenerateI>(vars._getManagerI(), vars, f, select.getImpl());
}
QacZTRGoalI* QacMinimizeGoal(QacZTRGoalI* goal, QacZTRIntVar x, long step) {
  return make<QacIntMinimizeGoalI>(goal->getManager(), goal, x.getVarImpl(), step);
}

// Variable choice: Key(x) gives the key of an unbound x, smaller wins.
namespace {

template <class Key>
long chooseBy(QacZTRIntVarArray vars, Key key) {
  const long n = vars._getSize();
  QacZTRIntVarI** v = vars.getImpl();
  long best = -1;
  long bestKey = LONG_MAX;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = v[i];
    if (x->isBound()) continue;
    const long k = key(x);
    if (k < bestKey) {
      bestKey = k;
      best = i;
    }
  }
  return best;
}

}  // namespace

long QacChooseFirstNonFixedInt(QacZTRIntVarArray vars) {
  const long n = vars._getSize();
  QacZTRIntVarI** v = vars.getImpl();
  for (long i = 0; i < n; ++i)
    if (!v[i]->isBound()) return i;
  return -1;
}

long QacChooseFirstUnboundInt(QacZTRIntVarArray vars) { return QacChooseFirstNonFixedInt(vars); }

// No unbound variable is smaller than 2: the scan stops there.
long QacChooseMinSizeInt(QacZTRIntVarArray vars) {
  const long n = vars._getSize();
  QacZTRIntVarI** v = vars.getImpl();
  long best = -1;
  long bestSize = LONG_MAX;
  for (long i = 0; i < n; ++i) {
    const long s = v[i]->getSize();
    if (s > 1 && s < bestSize) {
      bestSize = s;
      best = i;
      if (s == 2) break;
    }
  }
  return best;
}

long QacChooseMaxSizeInt(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return -x->getSize(); });
}
long QacChooseMinMinInt(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getMin(); });
}
long QacChooseMaxMinInt(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return -x->getMin(); });
}
long QacChooseMinMaxInt(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getMax(); });
}
long QacChooseMaxMaxInt(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return -x->getMax(); });
}
long QacChooseMinRegretMin(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getNextHigher(x->getMin()) - x->getMin(); });
}
long QacChooseMaxRegretMin(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getMin() - x->getNextHigher(x->getMin()); });
}
long QacChooseMinRegretMax(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getMax() - x->getNextLower(x->getMax()); });
}
long QacChooseMaxRegretMax(QacZTRIntVarArray vars) {
  return chooseBy(vars, [](QacZTRIntVarI* x) { return x->getNextLower(x->getMax()) - x->getMax(); });
}
