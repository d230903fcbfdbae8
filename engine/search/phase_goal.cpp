#include "engine/search/phase_goal.h"

#include <limits>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/int_goals.h"

// Strong inference is not set up: its inferencers (probing, custom ones)
// are not available to phases yet, so every choice point is a plain one.
QacSearchPhaseGoalI::QacSearchPhaseGoalI(QacGoalEngineState* engine, QacZTRIntVarArray vars,
                                         QacVarChooserI* varChooser, QacIntVarSplitter* splitter,
                                         QacValueChooserI* valueChooser)
    : QacZTRGoalI(engine->getManager()), _vars(vars), _varChooser(varChooser), _splitter(splitter),
      _valueChooser(valueChooser) {}

QacZTRGoalI* QacSearchPhaseGoalI::execute() {
  _varChooser->resetLastVar();
  return QacSearchPhaseGoalExecuteRegular(_manager, this, 0);
}

void QacSearchPhaseGoalI::display(std::ostream& out) const { out << "QacSearchPhaseGoalI"; }

QacZTRGoalI* QacSearchPhaseGoalExecuteRegularI::execute() {
  const long i = _phase->getVarChooser()->select();
  if (i < 0) return nullptr;
  return QacAnd(QacPhaseMixedBestInstantiateInternal(_manager, i, _phase->getVars()[i], _phase, _flag), this);
}

template <bool Mixed>
QacZTRGoalI* QacPhaseInstantiateT<Mixed>::execute() {
  QacZTRIntVarI* x = _var;
  if (x->isBound()) return nullptr;
  if (Mixed) {
    if (QacIntVarSplitter* splitter = _phase->getSplitter())
      if (QacZTRGoalI* split = splitter->getGoal(x)) return split;
  }
  const long v = _phase->getValueChooser()->select(_index);
  return QacOr(QacSetValueBranchInternalGoal(_manager, x, v), QacRemoveValueBranchInternalGoal(_manager, x, v));
}
template class QacPhaseInstantiateT<true>;
template class QacPhaseInstantiateT<false>;

QacZTRGoalI* QacIntVarSplitI::execute() {
  QacZTRIntVarI* x = _var;
  if (x->isBound()) return nullptr;
  const long a = x->getMin();
  const long b = x->getMax();
  long m = static_cast<long>((static_cast<double>(b) + static_cast<double>(a)) * 0.5);
  if (m <= a) m = b;
  QacZTRGoalI* lower = QacIntVarBranchDown(_manager, x, m - 1);
  QacZTRGoalI* upper = QacIntVarBranchUp(_manager, x, m);
  const double r = _manager->getRandom()->genrand_res53();
  return r < 0.5 ? QacOr(upper, lower) : QacOr(lower, upper);
}

long QacIndexOfSmallestDomain(QacZTRIntVarArray vars) {
  const long n = vars.getImpl() ? vars._getSize() : 0;
  double best = std::numeric_limits<double>::infinity();
  long kept = -1;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = vars[i];
    if (x->isBound()) continue;
    const double size = static_cast<double>(x->getSize());
    if (size < best) {
      best = size;
      kept = i;
    }
  }
  return kept;
}

QacZTRGoalI* QacIntSplitGoalInternalI::execute() {
  const long i = QacIndexOfSmallestDomain(_vars);
  if (i < 0) return nullptr;
  return QacAnd(QacIntVarSplit(_manager, _vars[i]), this);
}

namespace {
template <class G, class... A>
QacZTRGoalI* make(QacZTRManagerI* m, A... args) {
  return new (m->getHeap()) G(m, args...);
}
}  // namespace

QacZTRGoalI* QacSearchPhaseGoalExecute(QacGoalEngineState* e, QacSearchPhaseGoalI* phase) {
  return make<QacSearchPhaseGoalExecuteRegularI>(e->getManager(), phase, 0L);
}
QacZTRGoalI* QacSearchPhaseGoalExecuteRegular(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, long flag) {
  return make<QacSearchPhaseGoalExecuteRegularI>(m, phase, flag);
}
QacZTRGoalI* QacPhaseMixedBestInstantiateInternal(QacZTRManagerI* m, long index, QacZTRIntVarI* x,
                                                  QacSearchPhaseGoalI* phase, long flag) {
  return make<QacPhaseMixedBestInstantiateInternalI>(m, index, x, phase, flag);
}
QacZTRGoalI* QacPhaseBestInstantiateInternal(QacZTRManagerI* m, long index, QacZTRIntVarI* x,
                                             QacSearchPhaseGoalI* phase, long flag) {
  return make<QacPhaseBestInstantiateInternalI>(m, index, x, phase, flag);
}
QacZTRGoalI* QacIntVarBranchUp(QacZTRManagerI* m, QacZTRIntVarI* x, long v) { return make<QacIntVarBranchUpI>(m, x, v); }
QacZTRGoalI* QacIntVarBranchDown(QacZTRManagerI* m, QacZTRIntVarI* x, long v) {
  return make<QacIntVarBranchDownI>(m, x, v);
}
QacZTRGoalI* QacIntVarSplit(QacZTRManagerI* m, QacZTRIntVarI* x) { return make<QacIntVarSplitI>(m, x); }
QacZTRGoalI* QacIntSplitGoalInternal(QacZTRManagerI* m, QacZTRIntVarArray vars) {
  return make<QacIntSplitGoalInternalI>(m, vars);
}
