#include "engine/search/strategy_manager.h"

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/goal_factory.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/node.h"
#include "engine/model/phase_nodes.h"
#include "engine/presolve/presolver.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/learn/branch_tracker.h"
#include "engine/search/manager_goals.h"
#include "engine/search/float_goals.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/restart/restart_search.h"
#include "engine/core/vars/binary_var.h"

#include <ostream>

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
  QacZTRExtArray<long> ids(_state->getAllocator());
  for (long i = 0; i < n; ++i) ids.add(nodes[i] ? nodes[i]->getId() : -1);
  fillValuations(tags, n, n > 0 ? &ids[0] : nullptr, vars);
  ids.reset();
}

void QacStrategyManagerI::fillValuations(const QacIntVarTags* tags, long n, const long* ids,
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
    if (ids[i] < 0 || !vars[i]) continue;
    const double v = tags->getIdValuation(ids[i]);
    if (v < 0) continue;
    long k = ValuationSlot(vars[i], _valuationMask);
    while (_valuationKeys[k] && _valuationKeys[k] != vars[i]) k = (k + 1) & _valuationMask;
    _valuationKeys[k] = vars[i];
    _valuationValues[k] = static_cast<long>(v);
  }
}

void QacStrategyManagerI::initializeModelVars(const QacLaPresolveFruit* fruit, long n, const long* ids,
                                              QacZTRIntVarI* const* vars) {
  long maxIndex = -1;
  for (long i = 0; i < n; ++i) {
    if (!vars[i]) continue;
    if (vars[i]->_searchIndex < 0) vars[i]->_searchIndex = i;
    if (vars[i]->_searchIndex > maxIndex) maxIndex = vars[i]->_searchIndex;
  }
  _degreeCount = maxIndex + 1;
  QacAllocator* a = _state->getAllocator();
  const auto bytes = static_cast<unsigned long>(_degreeCount > 0 ? _degreeCount : 1);
  _varDegrees = static_cast<long*>(a->allocBlock(bytes * sizeof(long)));
  _intVarsByIndex = static_cast<QacZTRIntVarI**>(a->allocBlock(bytes * sizeof(QacZTRIntVarI*)));
  for (long k = 0; k < _degreeCount; ++k) _varDegrees[k] = 0, _intVarsByIndex[k] = nullptr;
  for (long i = 0; i < n; ++i)
    if (vars[i]) _intVarsByIndex[vars[i]->_searchIndex] = vars[i];
  if (!ids) return;
  const long known = fruit ? fruit->getObjectDegreeCount() : 0;
  const long* degrees = fruit ? fruit->getObjectDegrees() : nullptr;
  for (long i = 0; i < n; ++i)
    if (vars[i] && ids[i] >= 0 && ids[i] < known) _varDegrees[vars[i]->_searchIndex] = degrees[ids[i]];
  fillValuations(fruit ? fruit->getIntVarTags() : nullptr, n, ids, vars);
}

QacStrategyManagerCtI* QacStrategyManagerI::initializeLinkingConstraint() {
  if (_linkingConstraint) return _linkingConstraint;
  _manager->saveValue(&_linkingConstraint);
  _linkingConstraint = new (_manager) QacStrategyManagerCtI(_manager, this);
  _manager->addSilent(_linkingConstraint);
  return _linkingConstraint;
}

void QacStrategyManagerI::post() {
  for (long k = 0; k < _degreeCount; ++k) {
    QacZTRIntVarI* x = _intVarsByIndex[k];
    if (!x || x->isBound()) continue;
    x->whenDomain(x->getClassId() == QacBinaryVarI::GetClassId() ? QacStrategyManagerChangeDemonBoolVar(_manager, this, x)
                                                                  : QacStrategyManagerChangeDemonIntVar(_manager, this, x));
  }
  // The objective's literals are apart from its variable's, so a decision
  // variable that is the objective is watched as both.
  if (_objectiveVar && !_objectiveVar->isBound())
    _objectiveVar->whenRange(QacStrategyManagerIntObjChangeDemon(_manager, this, _objectiveVar));
}

void QacStrategyManagerI::propagate() {
  if (_conflictAggregator) _conflictAggregator->propagate();
}

void QacStrategyManagerI::domainChanged(QacZTRIntVarI* x) {
  if (_restartSearch && x->isBound()) _restartSearch->fixedVar(x);
  if (_impactEstimator) _impactEstimator->domainChanged(x);
  if (_conflictAggregator && _conflictAggregator->domainChanged(x) && _linkingConstraint) _linkingConstraint->push();
}

void QacStrategyManagerI::objChanged(QacZTRIntVarI* x) {
  if (_conflictAggregator && _conflictAggregator->objChanged(x) && _linkingConstraint) _linkingConstraint->push();
}

void QacStrategyManagerI::imposeGloballyValid() {
  if (_conflictAggregator) _conflictAggregator->propagateUnaries();
}

void QacStrategyManagerI::initializeObjLiteralIndexes() {
  if (_conflictAggregator) _conflictAggregator->initializeObjLiteralIndexes();
}

bool QacStrategyManagerI::isBound(const QacZTRIntVarArray& a) {
  const long n = a.getImpl() ? a._getSize() : 0;
  for (long i = 0; i < n; ++i)
    if (!a[i]->isBound()) return false;
  return true;
}

void QacStrategyManagerI::displayDomains(std::ostream& out) const {
  out << " Integer Variables " << std::endl;
  for (long k = 0; k < _degreeCount; ++k)
    if (_intVarsByIndex[k]) {
      out << " " << k << " : ";
      _intVarsByIndex[k]->display(out);
      out << std::endl;
    }
  out << " Floatting-point Variables " << std::endl;
  out << " Scheduling Variables " << std::endl;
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

QacZTRGoalI* QacStrategyManagerI::getFloatGoal() {
  QacZTRFloatVarArray vars = _floatVars;
  if (!vars.getImpl()) vars = QacZTRFloatVarArray(new (_manager) QacZTRFloatVarArrayI(_manager, 0));
  if (_state->getParameters().RestartFloatGoal == 1) return QacDefaultFloatGoal(_manager, vars);
  return QacCheckFloatGoal(_manager, vars);
}

QacZTRGoalI* QacStrategyManagerI::getFinalizingGoal(QacZTRGoalI* g) {
  return QacAnd(g ? g : QacGoalTrueAux(_manager), getFloatGoal());
}
