#include "engine/search/restart/restart_search.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/errors/reporter.h"
#include "engine/search/conflict/aggregator_constraint.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/engine_state.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/learn/branch_tracker.h"
#include "engine/search/strategy_manager.h"
#include "engine/search/goal_factory.h"
#include "engine/search/restart/portfolio_goals.h"
#include "engine/search/restart/restart_goals.h"

namespace {
constexpr double EngineIntMax = 9007199254740991.0;

long toEngineFloor(double v) {
  if (v >= EngineIntMax) return static_cast<long>(EngineIntMax);
  if (v <= -EngineIntMax) return -static_cast<long>(EngineIntMax);
  return static_cast<long>(std::floor(v));
}
long toEngineCeil(double v) {
  if (v >= EngineIntMax) return static_cast<long>(EngineIntMax);
  if (v <= -EngineIntMax) return -static_cast<long>(EngineIntMax);
  return static_cast<long>(std::ceil(v));
}

template <class T, class... A>
T* newOn(QacAllocator* allocator, A&&... args) {
  void* block = allocator->allocBlock(sizeof(T));
  return new (block) T(static_cast<A&&>(args)...);
}

// The branch tracker reads how many decision variables a dive left unbound.
class QacRestartUnboundCounter : public QacUnboundCounterI {
public:
  explicit QacRestartUnboundCounter(const QacRestartSearch* search) : _search(search) {}
  long getNumberOfUnboundModelVariables() const override { return _search->getNumberOfUnboundVariables(); }

private:
  const QacRestartSearch* _search;
};
}  // namespace

// ---------------------------------------------------------------------------
// Host

QacZTRManagerI* QacRestartHost::getManager() const { return _state->getManager(); }

QacIntegerGoalFactory* QacRestartHost::getGoalFactory() {
  if (!_goalFactory) _goalFactory = QacNewPersistent<QacIntegerGoalFactory>(_state, _state);
  return _goalFactory;
}

// ---------------------------------------------------------------------------
// Operation records and plug-ins

void QacRestartSearch::OperationInfo::start() {
  ++_starts;
  _timer.reset(0.0);
  _timer.start();
}

void QacRestartSearch::OperationInfo::end(uint32_t status) {
  const double t = _timer.getTime();
  switch (status) {
    case solutionFound:
    case improvingSolutionFound:
      ++_successes, _successTime += t;
      break;
    case failure:
      ++_failures, _failureTime += t;
      break;
    case limitReached:
      ++_limits, _limitTime += t;
      break;
    default:
      break;
  }
}

void QacRestartSearch::OperationInfo::reset() {
  _starts = _successes = _failures = _limits = 0;
  _successTime = _failureTime = _limitTime = 0;
}

long QacRestartSearch::PlugIn::getMeasureCount() const {
  if (_search->params().RestartOptUseBranchMeasure == 1) return _search->getBranches();
  return _search->getFails();
}

void QacRestartSearch::PlugIn::beforeCall() {
  _failsAtStart = _search->getFails();
  _branchesAtStart = _search->getBranches();
  _measureAtStart = getMeasureCount();
  start();
}

void QacRestartSearch::PlugIn::afterCall(Status status) {
  end(status);
  _failsUsed += _search->getFails() - _failsAtStart;
  _branchesUsed += _search->getBranches() - _branchesAtStart;
  _measureUsed += getMeasureCount() - _measureAtStart;
}

QacRestartSearch::Status QacRestartSearch::PlugIn::run() {
  if (!isActive()) return limitReached;
  beforeCall();
  const Status status = operate();
  afterCall(status);
  return status;
}

void QacRestartSearch::PlugIn::reset() {
  OperationInfo::reset();
  _failsAtStart = _branchesAtStart = _measureAtStart = 0;
  _failsUsed = _branchesUsed = _measureUsed = 0;
}

QacRestartSearch::Status QacRestartSearch::PlugIn::dive(QacRestartCompletion::DiveGoal* diveGoal, QacZTRGoalI* goal,
                                                        Improvement improvement, ConflictConfiguration conflicts,
                                                        Inference inference, AssignmentStorage storage,
                                                        SolutionOrigin origin, long failLimit,
                                                        const QacObjectiveValue& lower,
                                                        const QacObjectiveValue& upper) {
  return _search->dive(this, diveGoal, goal, improvement, conflicts, inference, storage, origin, failLimit, lower,
                       upper);
}

QacRestartSearch::DecisionState::DecisionState(QacRestartSearch* search) : _search(search) {
  const double p = search->params().RestartExtendProportion;
  _automaticProportion = p < 0;
  _extendProportion = p < 0 ? 0.5 : p;
}

// ---------------------------------------------------------------------------
// Construction

QacRestartSearch::QacRestartSearch(QacRestartHost* host)
    : _host(host), _manager(host->getManager()), _objective(host->getObjective()), _completion(host) {
  _lowerBound = objBottom();
  _bestValue = objTop();
  _upperReference = objTop();
  QacAllocator* a = host->getSolveAllocator();
  _scanDec = newOn<ScanDec>(a, this);
  _lnsDec = newOn<LargeNbhSearchDec>(a, this);
  _restartDec = newOn<RestartDec>(a, this);
  _tdrDec = newOn<TdrDec>(a, this);
  _tryLowerBound = newOn<TryLowerBound>(a, this);
  _lnsOpt = newOn<LargeNbhSearchOpt>(a, this);
  _restartOpt = newOn<RestartOpt>(a, this);
  _tdrOpt = newOn<TdrOpt>(a, this);
  _pushDown = newOn<PushDown>(a, this);
  _pushUp = newOn<PushUp>(a, this);
  _warmstart = newOn<Warmstart>(a, this);
  _firstSolOpt = newOn<FirstSolOpt>(a, this);
  _adaptiveBoundReduction = newOn<AdaptiveBoundReduction>(a, this);
  PlugIn* all[] = {_scanDec, _lnsDec, _restartDec, _tdrDec, _tryLowerBound, _lnsOpt, _restartOpt,
                   _tdrOpt,  _pushDown, _pushUp, _warmstart, _firstSolOpt, _adaptiveBoundReduction};
  for (PlugIn* p : all) addPlugIn(p);
  _pool = newOn<QacRestartPool>(a, this);
  _valueReplayer = newOn<ValueReplayer>(a, this);
  const QacRestartParameters& p = params();
  _bestAssignmentStorage = p.IntegerBestAssignmentStorage;
  _measuresWeakenInterval = p.MeasuresWeakenInterval;
  _goalWeakenInterval = p.GoalWeakenInterval;
  _failsAtLastMeasureWeakening = getFails();
  // One worker: no other worker runs before this one.
  _restartWorkerRank = 0;
}

// Everything lives on the solve allocator, which goes back as a whole; the
// strategy manager ends the branch tracker it adopted.
QacRestartSearch::~QacRestartSearch() {
  QacStrategyManagerI* sm = _host->getGoalState()->getStrategyManager();
  if (sm && sm->getRestartSearch() == this) sm->setRestartSearch(nullptr), sm->setConflictAggregator(nullptr);
  removeDecisionPath();
}

long QacRestartSearch::getNumberOfUnboundVariables() const {
  long n = 0;
  for (long i = 0; i < _nbVar; ++i) n += !_variables[i]->isBound();
  return n;
}

void QacRestartSearch::initializeBranchTracker() {
  QacStrategyManagerI* sm = _host->getGoalState()->getStrategyManager();
  if (_branchTracker || !sm || sm->getBranchTracker()) return;
  QacAllocator* a = _host->getSolveAllocator();
  _branchTracker = newOn<QacIntBranchTrackerI>(a, _manager, a, newOn<QacRestartUnboundCounter>(a, this));
  sm->adoptBranchTracker(_branchTracker);
}

void QacRestartSearch::initializeConflicts() {
  if (_aggregator || params().RestartUseConflicts == 0 || _nbVar == 0) return;
  QacAllocator* a = _host->getSolveAllocator();
  _conflictHost = _host->makeConflictHost(_manager, a);
  if (!_conflictHost) _conflictHost = newOn<QacConflictHost>(a, _manager, a);
  _host->readConflictParameters(_conflictHost->getParameters());
  _conflictHost->setIndexedVars(_variables);
  // Conflicts bound the objective through a variable in minimisation form;
  // without one, a conflict that needs the bound is not kept.
  QacZTRIntVarI* objective = nullptr;
  if (_objective && _objective->getDirection() == QacObjective::Minimize && _host->getObjectiveExpr())
    objective = _host->getObjectiveExpr()->getVariable();
  _conflictHost->setObjectiveVar(objective);
  _aggregator = newOn<QacConflictAggregator>(a, _conflictHost);
  _aggregator->initialize(_variables);
  // The strategy manager's linking constraint reports the changes; without
  // a manager, a constraint of the aggregator's own.
  if (QacStrategyManagerI* sm = _host->getGoalState()->getStrategyManager()) {
    sm->setConflictAggregator(_aggregator);
    sm->setObjectiveVar(objective);
    sm->initializeLinkingConstraint();
  } else {
    _manager->add(QacConflictAggregatorConstraint(_manager, _aggregator, _variables, objective), nullptr);
  }
}

long QacRestartSearch::addFrontierConflictsOnFailure(ConflictConfiguration conflicts, double bound) {
  if (conflicts == noFrontierConflicts || !_aggregator || !_branchTracker) return 1;
  const QacRestartParameters& p = params();
  if (p.RestartFloatGoal != 0 || p.RestartUseConflicts != 1) return 1;
  if (bound > DBL_MAX) bound = p.RestartOptConflictUpperBound;
  if (conflicts == limitedFrontierConflicts)
    return _branchTracker->addLimitedFrontierConflictsOnFailure(_aggregator, bound, p.MaxNoGoodLength,
                                                                p.MaxDivingNoGoodLength);
  return _branchTracker->addUnlimitedFrontierConflictsOnFailure(_aggregator, bound, p.MaxDivingNoGoodLength);
}

void QacRestartSearch::initializeDecisionPath() {
  if (_decisionPath || params().RestartWithTDRSearch == 0 || _nbVar == 0) return;
  QacAllocator* a = _host->getSolveAllocator();
  _decisionPath = newOn<QacDecisionPath>(a, _manager, this, a);
  _decisionPath->initializeConflictConstraint();
}

void QacRestartSearch::removeDecisionPath() {
  if (!_decisionPath) return;
  _decisionPath->clear();
  _decisionPath = nullptr;
}

bool QacRestartSearch::useTDRForOptimization() const {
  return _decisionPath && params().RestartWithTDRSearch != 0 && params().IntegerOptimizationSearchUseTDR != 0;
}

bool QacRestartSearch::useTDRForDecision() const {
  return _decisionPath && params().RestartWithTDRSearch != 0 && params().IntegerDecisionSearchUseTDR != 0;
}

void QacRestartSearch::addPlugIn(PlugIn* p) {
  const long i = p->getId();
  if (i < _plugInCount) {
    _plugIns[i] = p;
    return;
  }
  if (i >= _plugInCapacity) {
    long capacity = 1;
    while (capacity <= i) capacity <<= 1;
    QacAllocator* a = _host->getSolveAllocator();
    auto** data = static_cast<PlugIn**>(a->allocBlock(static_cast<unsigned long>(capacity) * sizeof(PlugIn*)));
    if (_plugInCount) std::memcpy(data, _plugIns, static_cast<size_t>(_plugInCount) * sizeof(PlugIn*));
    if (_plugIns) a->freeBlock(_plugIns, static_cast<unsigned long>(_plugInCapacity) * sizeof(PlugIn*));
    _plugIns = data;
    _plugInCapacity = capacity;
  }
  for (long k = _plugInCount; k < i; ++k) _plugIns[k] = nullptr;
  _plugInCount = i + 1;
  _plugIns[i] = p;
}

long QacRestartSearch::getPosition(const QacZTRIntVarI* var) const {
  if (_positionMask < 0) return -1;
  auto h = reinterpret_cast<uintptr_t>(var);
  h = (h >> 4) * 0x9E3779B97F4A7C15ull;
  for (long k = static_cast<long>(h >> 20) & _positionMask;; k = (k + 1) & _positionMask) {
    if (_positionKeys[k] == var) return _positionValues[k];
    if (!_positionKeys[k]) return -1;
  }
}

void QacRestartSearch::initialize(QacZTRIntVarArray mainVars, QacZTRIntVarArray otherVars) {
  _optimizationState = optWarmStart;
  _bestValue = objTop();
  _upperReference = objTop();
  const long nMain = mainVars.getImpl() ? mainVars._getSize() : 0;
  const long nOther = otherVars.getImpl() ? otherVars._getSize() : 0;
  QacAllocator* a = _host->getSolveAllocator();
  long slots = 1;
  while (slots < 2 * (nMain + nOther) + 2) slots <<= 1;
  _positionKeys = static_cast<QacZTRIntVarI**>(a->allocBlock(static_cast<unsigned long>(slots) * sizeof(void*)));
  _positionValues = static_cast<long*>(a->allocBlock(static_cast<unsigned long>(slots) * sizeof(long)));
  for (long k = 0; k < slots; ++k) _positionKeys[k] = nullptr;
  _positionMask = slots - 1;
  auto** vars = static_cast<QacZTRIntVarI**>(a->allocBlock(static_cast<unsigned long>(nMain + nOther + 1) * sizeof(void*)));
  long n = 0;
  auto take = [&](QacZTRIntVarI* x) {
    if (!x || getPosition(x) >= 0) return;
    auto h = reinterpret_cast<uintptr_t>(x);
    h = (h >> 4) * 0x9E3779B97F4A7C15ull;
    long k = static_cast<long>(h >> 20) & _positionMask;
    while (_positionKeys[k]) k = (k + 1) & _positionMask;
    _positionKeys[k] = x;
    _positionValues[k] = n;
    vars[n++] = x;
  };
  for (long i = 0; i < nMain; ++i) take(mainVars[i]);
  _mainVariableCount = n;
  for (long i = 0; i < nOther; ++i) take(otherVars[i]);
  _variables._ctor(_manager, n);
  for (long i = 0; i < n; ++i) _variables[i] = vars[i];
  _nbVar = n;
  // The root bound: the engine knows it already.
  if (_objective && better(_lowerBound, objMin())) _lowerBound = objMin();
  _completion.initialize(_variables);
  _tryLowerBound->initialize();
  _warmstart->initialize();
  _restartOpt->initialize();
  _tdrOpt->_effortOffset = 300;
  _tdrOpt->_effortRatio = 0.5;
  _pushDown->initialize();
  _pushUp->initialize();
  _firstSolOpt->initialize();
  _adaptiveBoundReduction->initialize(getFails());
  _assignmentSolution = _pool->getNewSolution(nullptr);
  _assignmentSolution->_kept = 1;
  _extraConstraint = nullptr;
  _lnsOpt->reset();
  _lnsOpt->resetStats();
  // The conflict stores key their tables by the variables' search index; a
  // variable without one takes its position here (the engine's decision
  // variables come in the order of its variable table).
  for (long i = 0; i < _nbVar; ++i)
    if (_variables[i]->_searchIndex < 0) _variables[i]->_searchIndex = i;
  if (QacStrategyManagerI* sm = _host->getGoalState()->getStrategyManager()) {
    sm->setRestartSearch(this);
    // Without model variables of its own, the manager watches these.
    if (sm->getMaxVarIndex() < 0 && _nbVar > 0) sm->initializeModelVars(nullptr, _nbVar, nullptr, &_variables[0]);
  }
  initializeBranchTracker();
  initializeConflicts();
  initializeDecisionPath();
}

// ---------------------------------------------------------------------------
// Small services

long QacRestartSearch::getFails() const { return _manager->getNumberOfFails(); }
long QacRestartSearch::getBranches() const { return _manager->getNumberOfBranches(); }

double QacRestartSearch::uniform() const {
  QacZTRRandomI* r = _host->getGoalState()->getRandom();
  const uint32_t a = r->genrand_int32();
  const uint32_t b = r->genrand_int32();
  return (double(a >> 5) * 67108864.0 + double(b >> 6)) * (1.0 / 9007199254740992.0);
}

long QacRestartSearch::randomInt(long n) const {
  if (n <= 1) return 0;
  return static_cast<long>(_host->getGoalState()->getRandom()->getInt(static_cast<uint64_t>(n)));
}

long QacRestartSearch::getFailLimitIncrease(long limit, double factor) const {
  return QacIncreaseFailLimit(limit, factor);
}

bool QacRestartSearch::globalLimitReached() const {
  if (_manager->isStopped()) return true;
  QacZTRSearchLimitI* limit = _manager->_globalLimit;
  return limit && limit->checkWrapper();
}

QacObjectiveValue QacRestartSearch::objMin() const {
  if (!_objective) return QacObjectiveValue();
  QacZTRIntExpI* e = _host->getObjectiveExpr();
  const double v = _objective->getDirection() == QacObjective::Minimize ? double(e->getMin()) : -double(e->getMax());
  return QacObjectiveValue(_objective, {v});
}

QacObjectiveValue QacRestartSearch::objMax() const {
  if (!_objective) return QacObjectiveValue();
  QacZTRIntExpI* e = _host->getObjectiveExpr();
  const double v = _objective->getDirection() == QacObjective::Minimize ? double(e->getMax()) : -double(e->getMin());
  return QacObjectiveValue(_objective, {v});
}

bool QacRestartSearch::objFixed() const { return !_objective || _host->getObjectiveExpr()->isBound(); }

void QacRestartSearch::objSetMin(const QacObjectiveValue& v) {
  if (!_objective || v.isEmpty() || !(v[0] > -QacObjective::FloatMax)) return;
  QacZTRIntExpI* e = _host->getObjectiveExpr();
  // Through a constraint: an objective expression need not propagate a
  // bound set on it directly.
  if (_objective->getDirection() == QacObjective::Minimize)
    _manager->add(QacGeCst(e, toEngineCeil(v[0]), 0));
  else
    _manager->add(QacLeCst(e, toEngineFloor(-v[0]), 0));
}

void QacRestartSearch::objSetMax(const QacObjectiveValue& v) {
  if (!_objective || v.isEmpty() || !(v[0] < QacObjective::FloatMax)) return;
  QacZTRIntExpI* e = _host->getObjectiveExpr();
  if (_objective->getDirection() == QacObjective::Minimize)
    _manager->add(QacLeCst(e, toEngineFloor(v[0]), 0));
  else
    _manager->add(QacGeCst(e, toEngineCeil(-v[0]), 0));
}

QacObjectiveValue QacRestartSearch::getCenter(const QacObjectiveValue& lo, const QacObjectiveValue& hi,
                                              long up) const {
  if (!_objective) return QacObjectiveValue();
  double a = lo[0], b = hi[0];
  if (!(a > -QacObjective::FloatMax)) a = objMin()[0];
  if (!(b < QacObjective::FloatMax)) b = objMax()[0];
  const double c = up ? std::ceil((a + b) / 2) : std::floor((a + b) / 2);
  return QacObjectiveValue(_objective, {c});
}

bool QacRestartSearch::better(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  return _objective && _objective->weaklyDominates(a, b) && !_objective->weaklyDominates(b, a);
}

bool QacRestartSearch::equalValues(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  return !_objective || _objective->isNumericallyEqual(a, b);
}

bool QacRestartSearch::belowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  return _objective && _objective->isBelowTolerance(a, b);
}

// ---------------------------------------------------------------------------
// Solutions and bounds

QacRestartPool::Solution* QacRestartSearch::getCurrentSolution() {
  QacRestartPool::Solution* s = _pool->getNewSolution(nullptr);
  for (long i = 0; i < _nbVar; ++i) {
    QacZTRIntVarI* x = _variables[i];
    if (x->isBound()) s->_values[i] = x->getMin();
  }
  s->_objectiveValue = objMin();
  return s;
}

bool QacRestartSearch::onSolutionFound(bool fromWorking) {
  QacRestartPool::Solution* s = getCurrentSolution();
  _workingSolution = _pool->insertSolution(fromWorking ? _workingSolution : nullptr, s);
  _pool->keepPoolSmall(_workingSolution);
  if (_objective) {
    if (!objFixed()) throw QacLaErrorReporter::exceptionObjectiveNotFixedAtSolution();
    const QacObjectiveValue v = objMin();
    if (!better(v, _bestValue)) return false;
    _bestValue = v;
  }
  _branchesAtLastImprovement = getBranches();
  return true;
}

QacRestartPool::Solution* QacRestartSearch::newSolution(const long* values) {
  QacRestartPool::Solution* s = _pool->getNewSolution(nullptr);
  s->_objectiveValue = QacObjectiveValue();
  for (long i = 0; i < _nbVar; ++i) s->_values[i] = values[i];
  return s;
}

void QacRestartSearch::newLowerBound(const QacObjectiveValue& v) {
  if (!_objective || !better(_lowerBound, v)) return;
  _lowerBound = v;
  if (better(_bestValue, _lowerBound)) _manager->fail();
  _host->newLowerBound(v);
}

QacObjectiveValue QacRestartSearch::newStrictLowerBound(const QacObjectiveValue& v) {
  const QacObjectiveValue w = _objective->getNextHigher(v, objMin(), objMax());
  newLowerBound(w);
  return w;
}

void QacRestartSearch::improveBound() { newLowerBound(objMin()); }

void QacRestartSearch::optimalityProvedByFailure() {
  if (!_objective || equalValues(_bestValue, objTop())) return;
  // Every better value has been ruled out: the best solution is optimal.
  newLowerBound(_bestValue);
}

void QacRestartSearch::forbidSolution(QacRestartPool::Solution* s) {
  if (!s || !s->isComplete()) return;
  // One clause: some variable differs from its value in s. It prunes the
  // searches; the list below still guards against a purged clause.
  if (_aggregator) {
    _aggregator->resetConflictAddition();
    bool expressible = true;
    for (long i = 0; i < _nbVar && expressible; ++i) {
      QacConflictAggregator::ConflictVar* var = _aggregator->getConflictVar(_variables[i]);
      if (var)
        _aggregator->addLiteral(var, s->_values[i]);
      else
        expressible = false;
    }
    if (expressible) _aggregator->addClause(0);
    _aggregator->resetConflictAddition();
  }
  if (!_forbidden) _forbidden = newOn<QacZTRExtArray<long>>(_host->getSolveAllocator(), _host->getSolveAllocator());
  const long rows = _nbVar ? _forbidden->getSize() / _nbVar : 0;
  for (long r = 0; r < rows; ++r) {
    long i = 0;
    while (i < _nbVar && (*_forbidden)[r * _nbVar + i] == s->_values[i]) ++i;
    if (i == _nbVar) return;
  }
  for (long i = 0; i < _nbVar; ++i) _forbidden->add(s->_values[i]);
}

bool QacRestartSearch::isForbidden() const {
  if (!_forbidden || _nbVar == 0) return false;
  const long rows = _forbidden->getSize() / _nbVar;
  for (long r = 0; r < rows; ++r) {
    const long* row = _forbidden->getData() + r * _nbVar;
    long i = 0;
    while (i < _nbVar && _variables[i]->isBound() && _variables[i]->getMin() == row[i]) ++i;
    if (i == _nbVar) return true;
  }
  return false;
}

void QacRestartSearch::fixedVar(QacZTRIntVarI* var) {
  if (!_assignmentSolution) return;
  const long i = getPosition(var);
  if (i >= 0 && i < _nbVar) _assignmentSolution->_values[i] = var->getMin();
}

// ---------------------------------------------------------------------------
// The dive

QacRestartSearch::Status QacRestartSearch::dive(PlugIn* plugIn, QacRestartCompletion::DiveGoal* diveGoal,
                                                QacZTRGoalI* goal, Improvement improvement,
                                                ConflictConfiguration conflicts, Inference inference,
                                                AssignmentStorage storage, SolutionOrigin origin, long failLimit,
                                                const QacObjectiveValue& lower, const QacObjectiveValue& upper) {
  ++_diveCount;
  if (globalLimitReached()) return failure;
  weakenIfNeeded();
  if (_branchTracker) {
    if (storage == storeDeepest)
      _branchTracker->clearAndStoreDeepestDive();
    else
      _branchTracker->clearAndDontStoreDeepestDive();
  }
  int64_t reached = 0;
  if (!goal) goal = diveGoal->_goal;
  if (inference == strongInference) goal = QacAllowStrongInferenceAndExecute(goal);
  if (!_objective && _forbidden) goal = QacAnd(goal, QacSkipForbidden(_manager, this));
  QacZTRGoalI* searchGoal = QacAnd(QacImposeBeforeSearch(_manager, this, lower, upper, improvement),
                                   QacNewDiveGoal(_manager, this, goal, failLimit, &reached));
  const long fails0 = getFails();
  const long branches0 = getBranches();
  QacZTRSearchI* search = _manager->startNewSearch(searchGoal);
  const bool found = search->next();
  if (diveGoal) {
    const long unbound = _branchTracker ? std::min(_branchTracker->getMinUnbound(), _nbVar) : (found ? 0 : _nbVar);
    diveGoal->update(plugIn ? plugIn->getId() : -1, found ? 0 : unbound, getBranches() - branches0,
                     getFails() - fails0);
    if (!_objective) diveGoal->newCall(plugIn ? plugIn->getId() : -1);
  }
  if (found) return endSearchOnSolution(search, origin == fromWorkingSolution);
  search->endSearch();
  if (!reached) return failure;
  // A dive stopped by its limit proves something only through its frontier
  // conflicts, and only when its range started at the proven lower bound.
  double bound = HUGE_VAL;
  if (_objective) {
    if (!lower.isEmpty() && better(_lowerBound, lower)) return limitReached;
    if (!upper.isEmpty() && !_bestValue.isEmpty() && upper[0] < _bestValue[0]) bound = upper[0];
  }
  return addFrontierConflictsOnFailure(conflicts, bound) ? limitReached : failure;
}

QacRestartSearch::Status QacRestartSearch::endSearchOnSolution(QacZTRSearchI* search, bool fromWorking) {
  bool improving;
  try {
    improving = onSolutionFound(fromWorking);
  } catch (...) {
    search->restart();
    search->endSearch();
    throw;
  }
  // The caller reports an improving solution by fixing the variables to it
  // again in its own search.
  if (improving) _reportedSolution = _workingSolution;
  search->restart();
  search->endSearch();
  return improving ? improvingSolutionFound : solutionFound;
}

QacRestartSearch::Status QacRestartSearch::portfolioDive(QacRestartCompletion::PortfolioIterator& it,
                                                         Improvement improvement, ConflictConfiguration conflicts,
                                                         Inference inference, AssignmentStorage storage,
                                                         SolutionOrigin origin, long failLimit,
                                                         const QacObjectiveValue& lower,
                                                         const QacObjectiveValue& upper) {
  for (; !it.atEnd(); it.next()) {
    const Status s = dive(nullptr, it.getGoal(), nullptr, improvement, conflicts, inference, storage, origin,
                          failLimit, lower, upper);
    if (s != limitReached) return s;
  }
  return limitReached;
}

// ---------------------------------------------------------------------------
// Objective cuts

void QacRestartSearch::imposeForFindingAnySolution() {
  QacZTRQueue* queue = _manager->getQueue();
  queue->freeze();
  try {
    if (_aggregator) _aggregator->propagateUnaries();
    if (_extraConstraint) _manager->add(_extraConstraint);
    if (_objective) objSetMin(_lowerBound);
    _adaptiveBoundReduction->imposeBounds();
    if (_decisionPath) _decisionPath->activateConflicts();
  } catch (...) {
    queue->unfreeze();
    throw;
  }
  queue->unfreeze();
}

void QacRestartSearch::imposeForImprovingBestSolution() {
  imposeForFindingAnySolution();
  if (!_objective) return;
  if (belowTolerance(objMin(), _bestValue)) _manager->fail();
  objSetMax(QacObjectiveValue(_objective, {_objective->improvingValue(0, _bestValue[0])}));
}

double QacRestartSearch::getSlightImprovementTolerance(const QacObjectiveValue& v) const {
  const double t = std::min(params().RestartImproveTol, params().OptimalityTolerance);
  double m = 0;
  for (long i = 0; i < v.getCount(); ++i) m = std::max(m, std::fabs(v[i]));
  return std::max(t, m / 1e15);
}

void QacRestartSearch::imposeForImprovingObjectiveSlightly(const QacObjectiveValue& v) {
  if (!_objective || v.isEmpty()) return;
  const double t = getSlightImprovementTolerance(v);
  objSetMax(QacObjectiveValue(_objective, {QacObjective::ImprovingValue(v[0], 0, t, 1)}));
}

void QacRestartSearch::imposeForImprovingSolutionSlightly(QacRestartPool::Solution* s) {
  imposeForFindingAnySolution();
  imposeForImprovingObjectiveSlightly(s->_objectiveValue);
}

void QacRestartSearch::setObjRange(const QacObjectiveValue& lower, const QacObjectiveValue& upper) {
  if (!_objective) return;
  if (!equalValues(lower, objBottom())) objSetMin(lower);
  if (!equalValues(upper, objTop())) objSetMax(upper);
}

void QacRestartSearch::imposeBeforeSearch(const QacObjectiveValue& lower, const QacObjectiveValue& upper,
                                          Improvement improvement) {
  imposeForFindingAnySolution();
  if (!_objective) return;
  if (!lower.isEmpty() && !equalValues(lower, objBottom())) objSetMin(lower);
  if (upper.isEmpty() || equalValues(upper, objTop())) return;
  switch (improvement) {
    case boundedByUpper:
      objSetMax(upper);
      break;
    case slightImprovement: {
      const double t = getSlightImprovementTolerance(upper);
      objSetMax(QacObjectiveValue(_objective, {QacObjective::ImprovingValue(upper[0], t, 0, 1)}));
      break;
    }
    case toleranceImprovement:
      objSetMax(QacObjectiveValue(_objective, {_objective->improvingValue(0, upper[0])}));
      break;
  }
}

// ---------------------------------------------------------------------------
// Forgetting and weakening

void QacRestartSearch::forget() {
  PlugIn* counted[] = {_scanDec, _lnsDec, _restartDec, _tdrDec, _lnsOpt, _restartOpt, _pushDown, _pushUp,
                       _tryLowerBound, _firstSolOpt};
  for (PlugIn* p : counted) p->reset();
  _lnsOpt->resetStats();
  _lnsDec->_nbh.resetStats();
  _tryLowerBound->resetStats();
  _scanDec->_failLimit = params().RestartFailLimit;
  _completion.resetStats();
  if (QacIntImpactEstimator* estimator = getImpactEstimator()) estimator->reset();
  _pool->cleanAllButTheBestOne();
  if (_pool->getNbSolution() == 0 || _workingSolution != _pool->getSolution(0))
    _workingSolution = _pool->getNbSolution() ? _pool->getSolution(0) : nullptr;
}

QacIntImpactEstimator* QacRestartSearch::getImpactEstimator() const {
  QacStrategyManagerI* manager = _host->getGoalState() ? _host->getGoalState()->getStrategyManager() : nullptr;
  return manager ? manager->getImpactEstimator() : nullptr;
}

void QacRestartSearch::weakenIfNeeded() {
  QacIntImpactEstimator* estimator = getImpactEstimator();
  if (estimator && _measuresWeakenInterval >= 0 && getFails() - _failsAtLastMeasureWeakening > _measuresWeakenInterval) {
    estimator->weakenMeasures();
    _failsAtLastMeasureWeakening = getFails();
  }
  if (_goalWeakenInterval >= 0 && _diveCount - _divesAtLastGoalWeakening > _goalWeakenInterval) {
    _completion.weakenStats(params().GoalWeakenMaxCall, params().GoalWeakenResetSuccess);
    _divesAtLastGoalWeakening = _diveCount;
  }
}

// ---------------------------------------------------------------------------
// The optimisation step

long QacRestartSearch::optimizationCall() {
  _pool->randomSolutionClean();
  receiveIncumbent();
  receiveLowerBound();
  const double e = params().RestartProofEmphasis;
  const long forgetThreshold = params().RestartForgetThreshold;
  if (forgetThreshold > 0 && getBranches() - _branchesAtLastImprovement > forgetThreshold) {
    _branchesAtLastImprovement = getBranches();
    forget();
  }
  if (_objective && belowTolerance(_lowerBound, _bestValue)) {
    _optimizationState = optDone;
    return 0;
  }
  if (globalLimitReached()) {
    _optimizationState = optDone;
    return 0;
  }
  _adaptiveBoundReduction->run();
  if (_optimizationState > optInitialBound) {
    const Status t = _tryLowerBound->run();
    if (t == solutionFound || t == improvingSolutionFound) {
      _optimizationState = optDone;
      return 1;
    }
    if (_pushUp->run() == improvingSolutionFound) return 1;
  }
  switch (_optimizationState) {
    case optDone:
      return 0;
    case optWarmStart:
      if (_warmstart->run() == improvingSolutionFound) return 1;
      _optimizationState = optInitialBound;
      return 2;
    case optInitialBound: {
      improveBound();
      Status s = _tryLowerBound->run();
      if (s == solutionFound || s == improvingSolutionFound) {
        _optimizationState = optDone;
        return 1;
      }
      s = _pushUp->run();
      if (s == solutionFound || s == improvingSolutionFound) {
        _optimizationState = optDone;
        return 1;
      }
      _optimizationState = optFirstSolution;
      return 2;
    }
    case optFirstSolution: {
      const Status s = _firstSolOpt->run();
      if (s == failure) {
        _optimizationState = optDone;
        return 0;
      }
      if (s == improvingSolutionFound) return 1;
      _optimizationState = optPush;
      return 2;
    }
    case optReplay: {
      _optimizationState = optNeighbourhood;
      const Status r = playAgain();
      if (r == improvingSolutionFound) return 1;
      if (r == limitReached) return 0;
      return 2;
    }
    case optChoose: {
      const double R = double(_restartOpt->_measureUsed);
      const double L = double(_lnsOpt->_measureUsed);
      if ((R + L) * e > R)
        _optimizationState = optRestart;
      else if (useTDRForOptimization() &&
               double(_decisionPath->getLength() + _tdrOpt->_effortOffset + 100) < R * _tdrOpt->_effortRatio)
        _optimizationState = optRepair;
      else
        _optimizationState = optReplay;
      return 2;
    }
    case optNeighbourhood:
      if (_lnsOpt->run() == improvingSolutionFound) return 1;
      _optimizationState = optChoose;
      return 2;
    case optPush:
      if (_pushDown->run() == improvingSolutionFound) return 1;
      if (_pushUp->run() == improvingSolutionFound) return 1;
      _optimizationState = optNeighbourhood;
      return 2;
    case optRestart: {
      const Status s = _restartOpt->run();
      _restartOpt->_failLimit = getFailLimitIncrease(_restartOpt->_failLimit, params().RestartGrowthFactor);
      if (s == improvingSolutionFound) {
        _optimizationState = optNeighbourhood;
        return 1;
      }
      if (s == failure) {
        _optimizationState = optDone;
        return 0;
      }
      _optimizationState = optChoose;
      return 2;
    }
    case optRepair: {
      const Status s = _tdrOpt->run();
      if (s == improvingSolutionFound) {
        _optimizationState = optNeighbourhood;
        return 1;
      }
      if (s == failure) {
        optimalityProvedByFailure();
        _optimizationState = optDone;
        return 0;
      }
      _optimizationState = optChoose;
      return 2;
    }
    default:
      return 2;
  }
}

bool QacRestartSearch::newNextOpt() {
  auto* code = static_cast<int64_t*>(_manager->allocate(sizeof(int64_t)));
  *code = 2;
  QacZTRGoalI* goal = QacAnd(QacSetVariableGoal(_manager, code, 2), QacOptimizationCall(_manager, this, code));
  QacZTRSearchI* search = _manager->startSearch(goal);
  for (;;) {
    *code = 0;
    search->restart();
    search->next();
    if (globalLimitReached()) {
      search->endSearch();
      return false;
    }
    if (*code != 2) {
      search->restart();
      search->endSearch();
      return *code != 0;
    }
  }
}

// ---------------------------------------------------------------------------
// Replay steps

QacRestartSearch::Status QacRestartSearch::playAgain() {
  const double u = uniform();
  if (params().RestartOptReplayProp > u) {
    Status r = improveWithPushDown();
    if (r == improvingSolutionFound) {
      _workingSolution = _pool->getBestSolution();
      return improvingSolutionFound;
    }
    if (r == limitReached) {
      r = naiveFindFeasible();
      if (r == failure) {
        optimalityProvedByFailure();
        return failure;
      }
      if (r == improvingSolutionFound) {
        _workingSolution = _pool->getBestSolution();
        return improvingSolutionFound;
      }
      if (r == limitReached) {
        _workingSolution = restartFromSolution();
        return solutionFound;
      }
      return solutionFound;
    }
    return r;
  }
  _workingSolution = restartFromSolution();
  return solutionFound;
}

QacRestartPool::Solution* QacRestartSearch::restartFromSolution() {
  if (_pool->getNbSolution() == 0) return nullptr;
  const double p = params().RestartOptBestProp;
  if (_pool->getNbSolution() == 1 || p >= uniform()) return _pool->getBestSolution();
  if (params().RestartOptFromLowIterSolution > uniform()) return _pool->getInterestingSolutionSystematic();
  return _pool->getRandomSolutionButNotBest();
}

QacRestartSearch::Status QacRestartSearch::improveWithPushDown() {
  if (!_objective) return limitReached;
  const QacObjectiveValue current = objMax();
  const QacObjectiveValue high = better(_upperReference, current) ? _upperReference : current;
  const long failLimit = params().RestartFailLimit;
  QacRestartCompletion::Portfolio* goals = _completion.getOptimizationPortfolio();
  for (long attempt = 0; attempt < 5; ++attempt) {
    QacObjectiveValue t = getCenter(_lowerBound, high, 0);
    for (long k = 0; k < 5 - attempt; ++k) t = getCenter(_lowerBound, t, 0);
    Status status = limitReached;
    for (long g = 0; g < goals->getSize() && status == limitReached; ++g) {
      status = dive(nullptr, goals->getGoal(g), nullptr, boundedByUpper, noFrontierConflicts, defaultInference,
                    dontStoreDeepest, fromScratch, failLimit, _lowerBound, t);
      if (status == failure && !globalLimitReached()) newStrictLowerBound(t);
    }
    if (globalLimitReached()) return limitReached;
    if (status != limitReached) return status;
  }
  return limitReached;
}

QacRestartSearch::Status QacRestartSearch::naiveFindFeasible() {
  long failLimit = params().RestartFailLimit;
  QacRestartCompletion::Portfolio* goals = _completion.getOptimizationPortfolio();
  for (long round = 0; round < 5; ++round) {
    for (long g = 0; g < goals->getSize(); ++g) {
      const Status s = dive(nullptr, goals->getGoal(g), nullptr, boundedByUpper, noFrontierConflicts,
                            defaultInference, dontStoreDeepest, fromScratch, failLimit, _lowerBound, objTop());
      if (s != limitReached) return s;
      if (globalLimitReached()) return limitReached;
    }
    failLimit = getFailLimitIncrease(failLimit, 1.41);
  }
  return limitReached;
}

// ---------------------------------------------------------------------------
// Decision steps

void QacRestartSearch::initializeDecision(DecisionState* state) {
  _lnsDec->initialize(state);
  _scanDec->initialize(state);
  _restartDec->initialize(state);
  _tdrDec->initialize(state);
}

QacRestartSearch::Status QacRestartSearch::decisionCall(DecisionState* state) {
  if (globalLimitReached()) return failure;
  if (_workingSolution && _workingSolution->_freeCount == 0) forbidSolution(_workingSolution);
  _pool->worseSolutionClean();
  const long forgetThreshold = params().RestartForgetThreshold;
  if (forgetThreshold > 0 && getBranches() - _branchesAtLastImprovement > forgetThreshold) {
    _branchesAtLastImprovement = getBranches();
    forget();
  }
  _adaptiveBoundReduction->run();
  return decisionCallCore(state);
}

QacRestartSearch::Status QacRestartSearch::decisionCallCore(DecisionState* state) {
  if (globalLimitReached()) return failure;
  double p = state->_extendProportion;
  if (state->_automaticProportion && _restartDec->_callCount > 0 && _lnsDec->_callCount > 0) {
    const double r = _restartDec->getAverageUnbound();
    const double l = _lnsDec->getAverageUnbound();
    if (r > 0 && l > 0) {
      p = r / (r + l);
      if (p < 0.7) p *= 0.7;
      p = std::min(0.8, std::max(0.1, p));
      state->_extendProportion = p;
    }
  }
  if (p < 1) {
    const double D = double(_restartDec->_failsUsed);
    const double E = double(_lnsDec->_failsUsed + _scanDec->_failsUsed);
    if (E >= (E + D) * p) return _tdrDec->needToRun(long(D)) ? _tdrDec->run() : _restartDec->run();
  }
  return decisionExtend(state);
}

QacRestartSearch::Status QacRestartSearch::decisionExtend(DecisionState* state) {
  const double b = params().RestartExtendBestProp;
  const double w = params().RestartExtendFromLowIterSolution;
  if (_pool->getNbSolution() > 0 && b > 0 && b > uniform()) {
    _workingSolution = _pool->getBestSolution();
    state->_bestUnbound = _workingSolution->_freeCount;
  } else if (_pool->getNbSolution() > 1 && w > 0 && w > uniform()) {
    _workingSolution = _pool->getInterestingSolutionSystematic();
    state->_bestUnbound = _workingSolution->_freeCount;
  } else {
    state->_bestUnbound = IntMax;
    const Status s = _scanDec->run();
    if (s != limitReached) return s;
  }
  if (globalLimitReached()) return failure;
  if (_workingSolution) return _lnsDec->run();
  return limitReached;
}

bool QacRestartSearch::assignmentFound(DecisionState*) {
  // Partial assignments come from the deepest point of a dive, which only a
  // branch record knows; without one there is nothing to keep.
  return false;
}
