// The plug-ins of the restart search: warm start, first solution, restarts,
// lower-bound tests, pushes of the objective bound and neighbourhoods.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_search.h"

using Status = QacRestartSearch::Status;
using S = QacRestartSearch;

// ---------------------------------------------------------------------------
// Warm start

void S::Warmstart::initialize() {
  _goals.bind(_search->getCompletion()->getOptimizationPortfolio());
  _goals.initialize(3);
  const long n = _goals.getSize();
  _goals._rotationStart = _search->getHost()->getWorkerId() > 0 && n > 1 ? _search->randomInt(n) : 0;
}

Status S::Warmstart::operate() {
  const long* start = _search->getHost()->getStartingPoint();
  if (!start) return limitReached;
  QacRestartPool::Solution* s = _search->newSolution(start);
  const bool complete = s->isComplete();
  const long failLimit = static_cast<long>(double(_search->params().RestartFailLimit) * 3.0);
  int64_t inDomain = 1, allFixed = 0;
  _goals.initialize();
  const long n = _goals.getSize();
  QacZTRManagerI* m = _search->getManager();
  for (long i = n ? _goals._rotationStart % n : 0; i < n && !allFixed; ++i) {
    if (_search->globalLimitReached()) break;
    QacZTRGoalI* g =
        QacAnd(QacWarmstartGentleFixSol(m, _search, s, &inDomain, &allFixed), _goals.getGoal(i)->_goal);
    const Status status = dive(nullptr, g, boundedByUpper, noFrontierConflicts, defaultInference, storeDeepest,
                               fromScratch, failLimit, _search->objBottom(), _search->objTop());
    if (status == improvingSolutionFound) {
      if (inDomain) _search->getHost()->writeUniqueLogMessage(complete ? 4 : 6);
      _succeeded = 1;
      return improvingSolutionFound;
    }
  }
  if (!_succeeded) _search->getCompletion()->useStartingPointGoal();
  if (!inDomain) _search->getHost()->writeUniqueLogMessage(complete ? 3 : 5);
  return limitReached;
}

// ---------------------------------------------------------------------------
// Decision plug-ins

void S::ScanDec::initialize(DecisionState* state) {
  DecisionMethod::initialize(state);
  reset();
  _failLimit = _search->params().RestartFailLimit;
}

Status S::ScanDec::operate() {
  const long n = _search->params().RestartExtendDive;
  Status status = limitReached;
  for (long i = 0; i < n; ++i) {
    status = dive(_search->getCompletion()->getDecDiveGoal(-1), nullptr, boundedByUpper,
                  unlimitedFrontierConflicts, defaultInference, storeDeepest, fromScratch, _failLimit,
                  _search->objBottom(), _search->objTop());
    if (status != limitReached) break;
    if (_search->globalLimitReached()) break;
  }
  return status;
}

void S::RestartDec::initialize(DecisionState* state) {
  DecisionMethod::initialize(state);
  reset();
  _failLimit = _search->params().RestartFailLimit;
  _growthFactor = _search->params().RestartGrowthFactor;
  _goalIndex = 0;
}

Status S::RestartDec::operate() {
  QacRestartCompletion::Portfolio* p = _search->getCompletion()->getDecisionPortfolio();
  long count = 0;
  for (long i = 0; i < p->getSize(); ++i) count += p->getGoal(i)->_importance <= QacIntegerGoalFactory::Solution;
  if (_goalIndex >= count) {
    _goalIndex = 0;
    _failLimit = _search->getFailLimitIncrease(_failLimit, _growthFactor);
  }
  QacRestartCompletion::DiveGoal* g = _search->getCompletion()->getDecDiveGoal(_goalIndex);
  if (!g) return limitReached;
  const Status status = dive(g, nullptr, boundedByUpper, limitedFrontierConflicts, strongInference, storeDeepest,
                             fromScratch, _failLimit, _search->objBottom(), _search->objTop());
  if (status == limitReached) _search->assignmentFound(_state);
  ++_goalIndex;
  return status;
}

// ---------------------------------------------------------------------------
// Neighbourhoods

S::Nbh::Nbh(QacRestartSearch* search, const char* name) : _search(search), _name(name) {}

void S::Nbh::resetStats() {
  _maxFixProportion = 0.8999;
  _fixProportion = _minFixProportion = 0;
  for (Bucket& b : _buckets) b = Bucket();
}

double S::Nbh::getRandomAutoFixProportion() {
  const double frag = _search->params().RestartFragProp;
  double p = frag > 0 ? 1 - frag : _minFixProportion + (_maxFixProportion - _minFixProportion) * _search->uniform();
  if (p >= 1.0) p = 0.99;
  if (p < 0) p = 0;
  return p;
}

void S::Nbh::fix(QacRestartPool::Solution* solution, double p, bool useAllVars) {
  _fixProportion = p;
  _solution = solution;
  _listSize = 0;
  const long n = useAllVars ? _search->getNbVar() : _search->_mainVariableCount;
  if (n <= 1 || !solution) return;
  if (n > _listCapacity) {
    QacAllocator* a = _search->getHost()->getSolveAllocator();
    _list = static_cast<long*>(a->allocBlock(static_cast<unsigned long>(n) * sizeof(long)));
    _listCapacity = n;
  }
  QacZTRIntVarArray vars = _search->getVariables();
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = vars[i];
    const long v = solution->_values[i];
    if (x->isBound() || v == QacRestartPool::Unfixed || !x->isInDomain(v)) continue;
    if (p > _search->uniform()) _list[_listSize++] = i;
  }
}

void S::Nbh::fixAllOnce() {
  QacZTRManagerI* m = _search->getManager();
  QacZTRQueue* queue = m->getQueue();
  QacZTRIntVarArray vars = _search->getVariables();
  queue->freeze();
  try {
    for (long k = 0; k < _listSize; ++k) {
      QacZTRIntVarI* x = vars[_list[k]];
      const long v = _solution->_values[_list[k]];
      if (!x->isBound() && x->isInDomain(v)) x->setValue(v);
    }
  } catch (...) {
    queue->unfreeze();
    throw;
  }
  queue->unfreeze();
}

void S::Nbh::iterationUpdate(Status status, bool withObjective) {
  Bucket& b = _buckets[std::min(9L, static_cast<long>(10 * _fixProportion))];
  ++b.calls;
  switch (status) {
    case failure:
      ++b.fails;
      break;
    case solutionFound:
      ++b.solutions;
      break;
    case improvingSolutionFound:
      ++b.improvements;
      if (withObjective) {
        const double v = _search->objMin()[0];
        if (v <= QacObjective::FloatMax) b.improvedObjectiveSum += v;
      }
      ++b.solutions;
      break;
    default:
      break;
  }
  adjustFixProportionBounds();
}

void S::Nbh::adjustFixProportionBounds() {
  const Bucket& b = _buckets[std::min(9L, static_cast<long>(std::floor(10 * _maxFixProportion)))];
  if (b.calls > 15 && double(b.fails) / double(b.calls) >= 0.9 && _maxFixProportion - _minFixProportion > 0.1)
    _maxFixProportion -= 0.1;
}

namespace {
class QacNbhFixAllVarsOnceI : public QacZTRGoalI {
public:
  QacNbhFixAllVarsOnceI(QacZTRManagerI* m, S::Nbh* nbh) : QacZTRGoalI(m), _nbh(nbh) {}
  QacZTRGoalI* execute() override {
    _nbh->fixAllOnce();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacNbhFixAllVarsOnce"); }

private:
  S::Nbh* _nbh;
};

// Draws the neighbourhood anew inside every dive.
class QacSimpleFixGoalI : public QacZTRGoalI {
public:
  QacSimpleFixGoalI(QacZTRManagerI* m, S::LargeNbhMethod* method, QacRestartPool::Solution* s)
      : QacZTRGoalI(m), _method(method), _solution(s) {}
  QacZTRGoalI* execute() override { return _method->getFixGoal(_solution); }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSimpleFixGoal"); }

private:
  S::LargeNbhMethod* _method;
  QacRestartPool::Solution* _solution;
};
}  // namespace

S::LargeNbhMethod::LargeNbhMethod(QacRestartSearch* search, const char* name)
    : PlugIn(search, name), _nbh(search, name) {}

QacZTRGoalI* S::LargeNbhMethod::getFixGoal(QacRestartPool::Solution* solution) {
  const double p = _lnsFixProportion != 0 ? _lnsFixProportion : _nbh.getRandomAutoFixProportion();
  _nbh.fix(solution, p, _useAllVars);
  QacZTRManagerI* m = _search->getManager();
  return new (m) QacNbhFixAllVarsOnceI(m, &_nbh);
}

S::LargeNbhSearchOpt::LargeNbhSearchOpt(QacRestartSearch* search) : LargeNbhMethod(search, "LNS-Opt") {
  const QacRestartParameters& p = search->params();
  _lnsFixProportion = p.RestartOptLnsFixProportion;
  _useAllVars = p.RestartOptLnsUseAllVars != 0;
  _completionValueReplay = p.RestartOptLnsCompletionValueReplay != 0;
  _valueReplayNumSolutions = p.RestartOptValueReplayNumSolutions;
  _failLimit = p.RestartFailLimit;
  _failFactor = p.RestartOptLnsFailFactor;
  _startFail = p.RestartOptLnsStartFail;
  _maxFail = p.RestartOptLnsMaxFail;
  _iterStep = p.RestartOptLnsIterStep;
  _valueReplayMaxIter = p.RestartOptLnsValueReplayMaxIter;
  _effortOnly = p.RestartOptLnsEffortOnly != 0;
}

void S::LargeNbhSearchOpt::resetStats() { _nbh.resetStats(); }

long S::LargeNbhSearchOpt::getFailLimit(const QacRestartPool::Solution* solution) const {
  long L = _startFail < 0 ? _failLimit : _startFail;
  if (L <= 0) return L;
  if (L >= _maxFail || _iterStep <= 0 || _iterStep >= IntMax) return L;
  const long k = static_cast<long>(std::log(double(_maxFail) / double(L)) / std::log(_failFactor)) + 1;
  const long e = (solution->_iterations / _iterStep) % k;
  return std::min(static_cast<long>(double(L) * std::pow(_failFactor, double(e))), _maxFail);
}

Status S::LargeNbhSearchOpt::improve(QacRestartPool::Solution* solution) {
  const long n = std::min(_search->params().RestartMaxIterOpt, _search->getNbVar());
  if (n <= 0 || !solution) return limitReached;
  QacZTRManagerI* m = _search->getManager();
  QacRestartCompletion* completion = _search->getCompletion();
  for (long i = 0; i < n; ++i) {
    QacZTRGoalI* goal = QacAnd(QacImposeForImprovingASolution(m, _search, solution),
                               QacAnd(new (m) QacSimpleFixGoalI(m, this, solution), completion->getOptSolutionGoal()));
    const Status status = dive(nullptr, goal, slightImprovement, noFrontierConflicts, defaultInference,
                               dontStoreDeepest, fromWorkingSolution, getFailLimit(solution), _search->_lowerBound,
                               solution->_objectiveValue);
    _nbh.iterationUpdate(status, true);
    solution->updateIteration(status == improvingSolutionFound, 0);
    if (_search->globalLimitReached()) return limitReached;
    if (status == improvingSolutionFound && _effortOnly) _measureAtStart = getMeasureCount();
    if (status == solutionFound || status == improvingSolutionFound) return status;
  }
  return limitReached;
}

Status S::LargeNbhSearchOpt::operate() {
  // Each round starts again from the then current working solution, as
  // long as that one improves on the last.
  QacObjectiveValue last;
  for (;;) {
    QacRestartPool::Solution* working = _search->_workingSolution;
    if (!working) return limitReached;
    if (!last.isEmpty() && !_search->better(working->_objectiveValue, last)) return limitReached;
    last = working->_objectiveValue;
    const Status status = improve(working);
    if (_search->globalLimitReached()) return limitReached;
    if (status != solutionFound) return status;
  }
}

S::LargeNbhSearchDec::LargeNbhSearchDec(QacRestartSearch* search) : LargeNbhMethod(search, "LNS-Dec") {
  const QacRestartParameters& p = search->params();
  _lnsFixProportion = p.RestartDecLnsFixProportion;
  _useAllVars = p.RestartDecLnsUseAllVars != 0;
  _completionValueReplay = p.RestartDecLnsCompletionValueReplay != 0;
  _valueReplayNumSolutions = p.RestartDecValueReplayNumSolutions;
  _failLimit = p.RestartFailLimit;
}

void S::LargeNbhSearchDec::resetStats() {
  DecisionMethod::resetStats();
  reset();
  _nbh.resetStats();
  _failLimit = _search->params().RestartFailLimit;
}

void S::LargeNbhSearchDec::initialize(DecisionState* state) {
  _state = state;
  resetStats();
  _nbh._maxFixProportion = 0.8999;
}

Status S::LargeNbhSearchDec::operate() {
  const long maxIter = _search->params().RestartMaxIterExtend;
  QacZTRManagerI* m = _search->getManager();
  long i = 0;
  for (; i < maxIter; ++i) {
    QacRestartCompletion::DiveGoal* diveGoal = _search->getCompletion()->getDecDiveGoal(-1);
    QacRestartPool::Solution* solution = _search->_workingSolution;
    if (!diveGoal || !solution) break;
    QacZTRGoalI* goal = QacAnd(QacImposeForImprovingASolution(m, _search, solution),
                               QacAnd(new (m) QacSimpleFixGoalI(m, this, solution), diveGoal->_goal));
    const Status status = dive(diveGoal, goal, boundedByUpper, noFrontierConflicts, defaultInference, storeDeepest,
                               fromWorkingSolution, _failLimit, _search->objBottom(), _search->objTop());
    _nbh.iterationUpdate(status, false);
    if (status == solutionFound || status == improvingSolutionFound) {
      solution->_iterations += i;
      solution->_iterationsWithoutImprovement += i;
      return status;
    }
    if (_search->globalLimitReached()) break;
  }
  if (QacRestartPool::Solution* w = _search->_workingSolution) {
    w->_iterations += i;
    w->_iterationsWithoutImprovement += i;
    if (w->_freeCount <= IntMax - 1) _unboundSum += w->_freeCount, ++_callCount;
  }
  return limitReached;
}

// ---------------------------------------------------------------------------
// Lower-bound test

S::TryLowerBound::TryLowerBound(QacRestartSearch* search) : PlugIn(search, "TryLowerBound") {
  _triedBound = search->objTop();
  _goals.bind(search->getCompletion()->getOptimizationPortfolio());
}

void S::TryLowerBound::initialize() {
  _effortProportion = _search->params().IntegerTryLowerBoundProportion;
  _goals.initialize(1);
}

void S::TryLowerBound::resetStats() {
  reset();
  _triedBound = _search->objTop();
  _tries = 0;
}

bool S::TryLowerBound::isActive() {
  if (!_search->hasObjective()) return false;
  if (_search->belowTolerance(_search->_lowerBound, _triedBound)) return false;
  const long fails = _search->getFails();
  const double used = fails ? double(_failsUsed) / double(fails) : 0.0;
  return _effortProportion > used;
}

Status S::TryLowerBound::operate() {
  const QacObjectiveValue L = _search->_lowerBound;
  if (!_search->better(_search->objBottom(), L)) return limitReached;
  if (!_search->belowTolerance(L, _triedBound) || !_search->belowTolerance(_triedBound, L)) {
    _triedBound = L;
    _triesAtBound = 0;
  }
  const long n = _goals.getSize();
  for (long k = 0; k < n; ++k) {
    const Status status = dive(_goals.getGoal(), nullptr, boundedByUpper, noFrontierConflicts, defaultInference,
                               dontStoreDeepest, fromScratch, _search->params().RestartFailLimit, L, L);
    ++_triesAtBound, ++_tries;
    if (_search->globalLimitReached()) return limitReached;
    if (status == solutionFound || status == improvingSolutionFound) return status;
    if (status == failure) {
      _triedBound = _search->newStrictLowerBound(L);
      return limitReached;
    }
    _goals.nextAndLoop();
  }
  return limitReached;
}

// ---------------------------------------------------------------------------
// First solution

S::FirstSolOpt::FirstSolOpt(QacRestartSearch* search) : PlugIn(search, "FirstSolOpt"), _decisionState(search) {
  _scanGoals.bind(search->getCompletion()->getOptimizationPortfolio());
  _failLimit = search->params().RestartFailLimit;
}

void S::FirstSolOpt::initialize() {
  _search->initializeDecision(&_decisionState);
  _failLimit = _search->params().RestartFailLimit;
  _scanGoals.initialize(3);
}

void S::FirstSolOpt::resetStats() {
  reset();
  _scanCount = _decisionStepCount = _solutionCount = _scanFails = _decisionFails = 0;
}

Status S::FirstSolOpt::scanOnce(QacRestartCompletion::PortfolioIterator& it, bool useBest) {
  const long f0 = _search->getFails();
  QacRestartCompletion::DiveGoal* g = it.getGoal();
  const QacObjectiveValue target = useBest ? _search->_bestValue : g->_bestObjective;
  const Status status = dive(g, nullptr, toleranceImprovement, unlimitedFrontierConflicts, defaultInference,
                             storeDeepest, fromScratch, _failLimit, _search->_lowerBound,
                             target.isEmpty() ? _search->objTop() : target);
  ++_scanCount;
  if (it.nextAndLoop() && _solutionCount == 0)
    _failLimit = _search->getFailLimitIncrease(_failLimit, _search->params().RestartGrowthFactor);
  _scanFails += _search->getFails() - f0;
  if (status == solutionFound || status == improvingSolutionFound)
    ++_solutionCount;
  else if (status == limitReached)
    _search->assignmentFound(&_decisionState);
  return status;
}

Status S::FirstSolOpt::decisionMethod() {
  const long f0 = _search->getFails();
  ++_decisionStepCount;
  Status r;
  if (_search->globalLimitReached()) {
    r = failure;
  } else {
    const double p = _decisionState._extendProportion;
    const double E = double(_search->_scanDec->_failsUsed + _search->_lnsDec->_failsUsed);
    const double R = double(_search->_restartDec->_failsUsed);
    if (p >= 1 || E < (E + R) * p)
      r = _search->decisionExtend(&_decisionState);
    else if (_search->_tdrDec->needToRun(long(R)))
      r = _search->_tdrDec->run();
    else
      r = _search->_restartDec->run();
  }
  if (r == solutionFound || r == improvingSolutionFound) ++_solutionCount;
  _decisionFails += _search->getFails() - f0;
  return r;
}

Status S::FirstSolOpt::operate() {
  long m = _search->params().IntegerFirstSolOptMinScan;
  if (m < 0) m = _scanGoals.getSize();
  long i = 0;
  for (;;) {
    _search->_adaptiveBoundReduction->run();
    Status r;
    if (i < m || _scanFails < _decisionFails) {
      r = scanOnce(_scanGoals, _solutionCount >= 1 && _scanCount >= m);
      ++i;
    } else if (_solutionCount > 0 || _search->getPool()->containsASolution()) {
      r = limitReached;
    } else {
      r = decisionMethod();
    }
    if (r == improvingSolutionFound) return r;
    if (_search->globalLimitReached()) return limitReached;
    if (r == failure) {
      _search->optimalityProvedByFailure();
      return failure;
    }
    if (i < m) continue;
    if (_solutionCount > 0 || _search->getPool()->containsASolution()) break;
  }
  QacRestartPool* pool = _search->getPool();
  _search->_workingSolution = nullptr;
  pool->deletePartialAssignments();
  _search->_workingSolution = pool->getNbSolution() ? pool->getBestSolution() : nullptr;
  return limitReached;
}

void S::FirstSolOpt::printMyStatistics(std::ostream& out) const {
  out << "  . Num. of scans    : " << _scanCount << "\n";
  out << "  . Num. of dec step : " << _decisionStepCount << "\n";
  out << "  . Num. sol. found  : " << _solutionCount << "\n";
  out << "  . Fails            : " << _scanFails << " for scans, " << _decisionFails << " for decision.\n";
}

// ---------------------------------------------------------------------------
// Restart for optimisation

void S::RestartOpt::initialize() {
  _goals.bind(_search->getCompletion()->getOptimizationPortfolio());
  _growthFactor = _search->params().RestartGrowthFactor;
  _failLimit = 10 * _search->params().RestartFailLimit;
  _replayLast = _search->params().IntOptRestartReplayLast;
  _goals.initialize(1);
}

Status S::RestartOpt::operate() {
  for (_goals.setIndex(0); !_goals.atEnd(); _goals.next()) {
    const Status status = dive(_goals.getGoal(), nullptr, toleranceImprovement, limitedFrontierConflicts,
                               strongInference, dontStoreDeepest, fromScratch, _failLimit, _search->_lowerBound,
                               _search->_bestValue);
    if (_search->globalLimitReached()) return limitReached;
    if (status == failure) {
      _search->optimalityProvedByFailure();
      return failure;
    }
    if (status != limitReached) return status;
  }
  _failLimit = _search->getFailLimitIncrease(_failLimit, _growthFactor);
  return limitReached;
}

// ---------------------------------------------------------------------------
// Pushes of the objective bound

void S::PushMethod::computeSteps(const QacObjectiveValue& high, bool ascending, long maxCount) {
  _steps.reset();
  QacObjectiveValue lo = _search->_lowerBound, hi = high;
  while (!_search->belowTolerance(lo, hi) && _steps.getSize() < maxCount) {
    const QacObjectiveValue c = _search->getCenter(lo, hi, 0);
    if (_search->equalValues(c, lo) || _search->equalValues(c, hi)) break;
    if (ascending) {
      _steps.add(c[0]);
      lo = c;
    } else {
      _steps.add(0);
      for (long i = _steps.getSize() - 1; i > 0; --i) _steps[i] = _steps[i - 1];
      _steps[0] = c[0];
      hi = c;
    }
  }
}

void S::PushDown::initialize() {
  _goals.bind(_search->getCompletion()->getOptimizationPortfolio());
  _goals.initialize(1);
  _failLimit = _search->params().RestartFailLimit;
  _maxSteps = _search->params().IntegerPushDownSteps;
  _failRange = _search->params().IntegerPushDownFailRange;
}

bool S::PushDown::isActive() { return _search->hasObjective() && _search->params().RestartUsePushDown != 0; }

Status S::PushDown::operate() {
  QacObjectiveValue lb = _search->_lowerBound, ub = _search->_bestValue;
  if (ub.isEmpty() || !_search->better(ub, _search->objTop())) return limitReached;
  QacObjectiveValue center = _search->getCenter(lb, ub, 0);
  long step = 0;
  for (;;) {
    if (step > _maxSteps) break;
    const long n = _goals.getSize();
    bool restarted = false;
    for (long k = n ? _goals._rotationStart % n : 0; k < n && !restarted; ++k) {
      const Improvement improvement = _search->equalValues(center, ub) ? toleranceImprovement : boundedByUpper;
      const Status status = dive(_goals.getGoal(k), nullptr, improvement, unlimitedFrontierConflicts,
                                 strongInference, dontStoreDeepest, fromScratch, _failLimit, lb, center);
      ++_dives;
      if (_search->globalLimitReached()) return limitReached;
      if (status == improvingSolutionFound) {
        _bestObjective = _search->_bestValue;
        ++_ubImprovements;
        return improvingSolutionFound;
      }
      if (status == failure && _search->equalValues(_search->_lowerBound, lb)) {
        lb = _search->newStrictLowerBound(center);
        ++_lbImprovements;
        if (_search->belowTolerance(lb, ub)) return limitReached;
        center = _search->getCenter(lb, ub, 1);
        step = 0;
        restarted = true;
      }
    }
    if (!restarted) {
      if (_search->belowTolerance(lb, ub)) break;
      center = _search->getCenter(center, ub, 1);
      ++step;
    }
    if (_search->equalValues(center, lb) || _search->equalValues(center, ub)) break;
  }
  return limitReached;
}

void S::PushUp::initialize() {
  _goals.bind(_search->getCompletion()->getOptimizationPortfolio());
  _goals.initialize(1);
  _failLimit = _search->params().RestartFailLimit;
  _proportion = _search->params().IntegerPushUpProportion;
  _failFactor = _search->params().IntegerPushUpFailFactor;
}

bool S::PushUp::isActive() {
  if (!_search->hasObjective() || _search->params().RestartUsePushUp == 0) return false;
  if (_starts <= 1 || _improved) return true;
  if (!_boundRaised) return false;
  const long fails = _search->getFails();
  if (fails == 0) return _proportion > 0;
  return _proportion > double(_failsUsed) / double(fails);
}

Status S::PushUp::operate() {
  _improved = _boundRaised = 0;
  Status r;
  while ((r = raiseLowerBound()) == failure) {
  }
  return r;
}

Status S::PushUp::raiseLowerBound() {
  QacObjectiveValue lb = _search->_lowerBound;
  const QacObjectiveValue ub = _search->_bestValue;
  computeSteps(ub, false, 100);
  const long n = _steps.getSize();
  if (n == 0) return limitReached;
  QacObjective* o = _search->getObjective();
  Status r = diveWithRange(lb, QacObjectiveValue(o, {_steps[0]}));
  if (r != failure) return r;
  if (n < 2) return failure;
  long low = 1, high = n;
  for (;;) {
    const long mid = (low + high) / 2;
    if (mid >= n) return failure;
    r = diveWithRange(lb, QacObjectiveValue(o, {_steps[mid]}));
    if (r == improvingSolutionFound) return r;
    if (r == failure) {
      low = mid + 1;
      if (low >= high) return failure;
    } else if (mid > low) {
      high = mid;
    } else {
      return failure;
    }
  }
}

Status S::PushUp::diveWithRange(QacObjectiveValue& low, const QacObjectiveValue& high) {
  _goals.initialize();
  const long n = _goals.getSize();
  if (n == 0) return limitReached;
  for (long k = 0; k < n; ++k) {
    const Status status = dive(_goals.getGoal(k), nullptr, boundedByUpper, unlimitedFrontierConflicts,
                               strongInference, dontStoreDeepest, fromScratch,
                               static_cast<long>(double(_failLimit) * _failFactor), low, high);
    ++_dives;
    if (status == improvingSolutionFound) {
      _improved = 1;
      ++_ubImprovements;
      _bestObjective = _search->_bestValue;
      return improvingSolutionFound;
    }
    if (status == failure) {
      if (_search->globalLimitReached()) return limitReached;
      _boundRaised = 1;
      ++_lbImprovements;
      low = _search->newStrictLowerBound(high);
      return failure;
    }
  }
  return limitReached;
}

// ---------------------------------------------------------------------------
// Value replay

void S::ValueReplayer::switchOn(long poolSolutions, QacRestartPool::Solution* given) {
  _active = true;
  _poolSolutionCount = poolSolutions;
  _givenSolution = given;
  const QacRestartParameters& p = _search->params();
  _replayProportion = p.RestartValueReplayProportion;
  _workingFirst = p.RestartValueReplayWorkingFirst != 0;
  _oneRandom = p.RestartValueReplayOneRandom != 0;
}

bool S::ValueReplayer::replayValue(QacZTRIntVarI* var, long& value) {
  if (!_active) return false;
  if (!_givenSolution) return replayWorkingSol(var, value);
  return replayGivenSol(var, value);
}

bool S::ValueReplayer::replayGivenSol(QacZTRIntVarI* var, long& value) {
  const long p = _search->getPosition(var);
  if (p < 0 || p >= _search->getNbVar() || !_givenSolution) return false;
  const long v = _givenSolution->_values[p];
  if (v == QacRestartPool::Unfixed || !var->isInDomain(v)) return false;
  value = v;
  return true;
}

bool S::ValueReplayer::replayWorkingSol(QacZTRIntVarI* var, long& value) {
  if (_replayProportion < 1 && _replayProportion < _search->uniform()) return false;
  QacRestartPool::Solution* w = _search->_workingSolution;
  if (!w) return false;
  const long p = _search->getPosition(var);
  if (p < 0) return false;
  if (_workingFirst) {
    const long v = w->_values[p];
    if (v != QacRestartPool::Unfixed && var->isInDomain(v)) {
      value = v;
      return true;
    }
  }
  if (_poolSolutionCount > 0) {
    _search->getPool()->getInDomainSolutionValues(var, _poolSolutionCount, &_values);
    if (_values.getSize()) {
      value = _oneRandom && _values.getSize() > 1 ? _values[_search->randomInt(_values.getSize())] : _values[0];
      return true;
    }
  }
  return false;
}
