#include "engine/search/strategy_manager.h"

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/goal_factory.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/node.h"
#include "engine/model/phase_nodes.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/learn/branch_tracker.h"

QacStrategyManagerI::QacStrategyManagerI(QacGoalEngineState* state)
    : _state(state), _manager(state->getManager()),
      _goalFactory(QacNewPersistent<QacIntegerGoalFactory>(state, state)) {}

QacStrategyManagerI::~QacStrategyManagerI() { setBranchTracker(nullptr); }

void QacStrategyManagerI::setBranchTracker(QacIntBranchTrackerI* tracker) {
  if (_ownsBranchTracker && _branchTracker && _branchTracker != tracker) _branchTracker->~QacIntBranchTrackerI();
  _ownsBranchTracker = false;
  _branchTracker = tracker;
}

void QacStrategyManagerI::adoptBranchTracker(QacIntBranchTrackerI* tracker) {
  setBranchTracker(tracker);
  _ownsBranchTracker = tracker != nullptr;
}

void QacStrategyManagerI::record(int32_t kind, QacZTRIntVarI* x, long v, long right) {
  _branchInfo._kind = kind;
  _branchInfo._var = x;
  _branchInfo._value = v;
  if (_recorder) _recorder->decision(kind, x, v, right);
}

void QacStrategyManagerI::setValue(QacZTRIntVarI* x, long v) {
  if (!_impactEstimator) return x->setValue(v);
  _impactEstimator->beforeEqualBranch(x, v);
  x->setValue(v);
  _impactEstimator->afterEqualBranch(x, v);
}

void QacStrategyManagerI::setMin(QacZTRIntVarI* x, long v) {
  if (!_impactEstimator) return x->setMin(v);
  _impactEstimator->beforeBoundBranch(x, QacIntImpactEstimator::GreaterOrEqual, v);
  x->setMin(v);
  _impactEstimator->afterBoundBranch(x);
}

void QacStrategyManagerI::setMax(QacZTRIntVarI* x, long v) {
  if (!_impactEstimator) return x->setMax(v);
  _impactEstimator->beforeBoundBranch(x, QacIntImpactEstimator::LessOrEqual, v);
  x->setMax(v);
  _impactEstimator->afterBoundBranch(x);
}

void QacStrategyManagerI::branchLeftEqual(QacZTRIntVarI* x, long v) {
  if (x->isBound() && x->getMin() == v) return;
  record(QacBranchInfo::Equal, x, v, 0);
  if (_branchTracker) _branchTracker->addBranch(x, QacIntUnaryCt::Equal, v, 0);
  if (!x->isInDomain(v)) _manager->fail();
  setValue(x, v);
}

void QacStrategyManagerI::branchRightDiff(QacZTRIntVarI* x, long v) {
  if (!x->isInDomain(v)) return;
  record(QacBranchInfo::Different, x, v, 1);
  if (_branchTracker) _branchTracker->addBranch(x, QacIntUnaryCt::Diff, v, 1);
  if (x->isBound()) _manager->fail();
  if (x->getSize() == 2) {
    setValue(x, x->getMin() == v ? x->getMax() : x->getMin());
    return;
  }
  x->removeValue(v);
}

void QacStrategyManagerI::branchGreaterOrEqual(QacZTRIntVarI* x, long v, long right) {
  if (x->getMin() >= v) return;
  record(QacBranchInfo::GreaterEqual, x, v, right);
  if (_branchTracker) _branchTracker->addBranch(x, QacIntUnaryCt::GreaterOrEqual, v, right ? 1 : 0);
  const long max = x->getMax();
  if (max < v) _manager->fail();
  if (v == max)
    setValue(x, v);
  else
    setMin(x, v);
}

void QacStrategyManagerI::branchLessOrEqual(QacZTRIntVarI* x, long v, long right) {
  if (x->getMax() <= v) return;
  record(QacBranchInfo::LowerEqual, x, v, right);
  if (_branchTracker) _branchTracker->addBranch(x, QacIntUnaryCt::LessOrEqual, v, right ? 1 : 0);
  const long min = x->getMin();
  if (v < min) _manager->fail();
  if (v == min)
    setValue(x, v);
  else
    setMax(x, v);
}

namespace {
long ValuationSlot(const QacZTRIntVarI* x, long mask) {
  const uint64_t h = (reinterpret_cast<uintptr_t>(x) >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<long>(h >> 20) & mask;
}
}  // namespace

void QacStrategyManagerI::createValuations(const QacIntVarTags* tags, long n, const QacLaObject* const* nodes,
                                           QacZTRIntVarI* const* vars) {
  _valuationMask = -1;
  if (!tags || n <= 0) return;
  long slots = 1;
  while (slots < 2 * n) slots <<= 1;
  QacAllocator* a = _state->getAllocator();
  _valuationKeys = static_cast<const QacZTRIntVarI**>(a->allocBlock(static_cast<unsigned long>(slots) * sizeof(void*)));
  _valuationValues = static_cast<long*>(a->allocBlock(static_cast<unsigned long>(slots) * sizeof(long)));
  for (long k = 0; k < slots; ++k) _valuationKeys[k] = nullptr;
  _valuationMask = slots - 1;
  for (long i = 0; i < n; ++i) {
    if (!nodes[i] || !vars[i]) continue;
    const double v = tags->getIdValuation(nodes[i]->getId());
    if (v < 0) continue;
    long k = ValuationSlot(vars[i], _valuationMask);
    while (_valuationKeys[k] && _valuationKeys[k] != vars[i]) k = (k + 1) & _valuationMask;
    _valuationKeys[k] = vars[i];
    _valuationValues[k] = static_cast<long>(v);
  }
}

long QacStrategyManagerI::getValuation(const QacZTRIntVarI* x) const {
  if (_valuationMask < 0) return -1;
  for (long k = ValuationSlot(x, _valuationMask);; k = (k + 1) & _valuationMask) {
    if (_valuationKeys[k] == x) return _valuationValues[k];
    if (!_valuationKeys[k]) return -1;
  }
}

// The search type Auto runs the depth-first portfolio until restart search
// is there.
QacZTRGoalArray QacStrategyManagerI::createPortfolio(long nPhases, const QacZTRIntVarArray* phases, long) {
  return _goalFactory->getPortfolioFromStrategies(nPhases, phases, _goalFactory->getStrategiesForDepthFirst(0));
}

QacZTRGoalI* QacStrategyManagerI::getDefaultGoal(long nPhases, const QacZTRIntVarArray* phases) {
  return createPortfolio(nPhases, phases, 1)[0];
}

bool QacStrategyManagerI::selectorNeedsImpact(const QacLaObject* selector) {
  if (!selector || (selector->getType() != QacLaType::SelectSmallest && selector->getType() != QacLaType::SelectLargest))
    return false;
  const QacLaObject* eval = selector->getChild(0);
  const unsigned code = eval->getSubtype();
  switch (eval->getType()) {
    case QacLaType::VarLocalImpact:
      return true;
    case QacLaType::IntVarEval:
      return code == 4 || code == 6 || code == 7;
    case QacLaType::IntValueEval:
      return code == 1 || code == 3 || code == 4;
    default:
      return false;
  }
}

bool QacStrategyManagerI::chooserNeedsImpact(const QacLaObject* chooser) {
  if (chooser && chooser->getType() == QacLaType::ObjectArray) {
    for (long i = 0; i < chooser->getNbChildren(); ++i)
      if (selectorNeedsImpact(chooser->getChild(i))) return true;
    return false;
  }
  return selectorNeedsImpact(chooser);
}

bool QacStrategyManagerI::someIntegerPhasesNeedImpact(const QacZTRExtArray<QacLaSearchPhase*>* phases) {
  for (long i = 0; i < phases->getSize(); ++i) {
    const QacLaSearchPhase* p = (*phases)[i];
    const long n = p->getNbChildren();
    if (p->getSubtype() != 0 || n < 2) continue;
    if (chooserNeedsImpact(p->getChild(n - 2)) || chooserNeedsImpact(p->getChild(n - 1))) return true;
  }
  return false;
}

bool QacStrategyManagerI::someIntegerPhasesHasNoStrategy(const QacZTRExtArray<QacLaSearchPhase*>* phases) {
  for (long i = 0; i < phases->getSize(); ++i) {
    const QacLaSearchPhase* p = (*phases)[i];
    const long n = p->getNbChildren();
    if (p->getSubtype() != 0) continue;
    if (n < 2 || !p->getChild(n - 2) || !p->getChild(n - 1)) return true;
  }
  return false;
}
