#include "engine/search/restart/restart_completion.h"

#include "engine/search/strategy_manager.h"

#include <algorithm>
#include <ostream>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/restart/restart_host.h"
#include "engine/search/strategy_manager.h"

// ---------------------------------------------------------------------------
// Call statistics

void QacCallStats::update(long, long minUnbound, long branches, long fails) {
  _freeSum += minUnbound;
  if (minUnbound < _minFree) _minFree = minUnbound;
  _branchSum += branches;
  _failSum += fails;
}

void QacCallStats::weaken(long maxCalls, long resetSuccess) {
  if (_calls <= maxCalls) return;
  _calls /= 2;
  _freeSum /= 2;
  _branchSum /= 2;
  _failSum /= 2;
  _successes = resetSuccess ? 0 : _successes / 2;
}

namespace {

// Fixes the objective at its best value once every decision variable is
// fixed; the propagation has usually done it already.
class QacRestartFixObjectiveI : public QacZTRGoalI {
public:
  QacRestartFixObjectiveI(QacZTRManagerI* m, QacObjective* objective, QacZTRIntExpI* expr)
      : QacZTRGoalI(m), _objective(objective), _expr(expr) {}
  QacZTRGoalI* execute() override {
    if (_objective->getDirection() == QacObjective::Minimize)
      _expr->setMax(_expr->getMin());
    else
      _expr->setMin(_expr->getMax());
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartFixObjective"); }

private:
  QacObjective* _objective;
  QacZTRIntExpI* _expr;
};

// Counts the dive's call, then runs the goal, the finishing goal and the
// success count.
class QacDiveGoalSuccessI : public QacZTRGoalI {
public:
  QacDiveGoalSuccessI(QacZTRManagerI* m, QacRestartCompletion::DiveGoal* diveGoal, QacRestartHost* host)
      : QacZTRGoalI(m), _diveGoal(diveGoal), _host(host) {}
  QacZTRGoalI* execute() override {
    if (QacObjective* o = _host->getObjective()) {
      QacObjectiveValue current = o->getMax(nullptr);
      const QacObjectiveValue& best = _diveGoal->_bestObjective;
      if (best.isEmpty() || (o->weaklyDominates(current, best) && !o->weaklyDominates(best, current)))
        _diveGoal->_bestObjective = current;
    }
    ++_diveGoal->_successes;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDiveGoalSuccess"); }

private:
  QacRestartCompletion::DiveGoal* _diveGoal;
  QacRestartHost* _host;
};

class QacDiveGoalEnterI : public QacZTRGoalI {
public:
  QacDiveGoalEnterI(QacZTRManagerI* m, QacRestartCompletion::DiveGoal* diveGoal, QacZTRGoalI* goal,
                    QacZTRGoalI* finishing, QacZTRGoalI* success)
      : QacZTRGoalI(m), _diveGoal(diveGoal), _goal(goal), _finishing(finishing), _success(success) {}
  QacZTRGoalI* execute() override {
    ++_diveGoal->_calls;
    return QacAnd(_goal, _finishing, _success);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDiveGoalEnter"); }

private:
  QacRestartCompletion::DiveGoal* _diveGoal;
  QacZTRGoalI* _goal;
  QacZTRGoalI* _finishing;
  QacZTRGoalI* _success;
};

// Completes phase `phase` of an optimisation dive with the goal chosen at
// that moment, then the next phase.
class QacRestartOptCompletionInternalGoalI : public QacZTRGoalI {
public:
  QacRestartOptCompletionInternalGoalI(QacZTRManagerI* m, const QacRestartCompletion* completion, long phase)
      : QacZTRGoalI(m), _completion(completion), _phase(phase) {}
  QacZTRGoalI* execute() override { return _completion->optComplete(_phase); }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartOptCompletionInternalGoal"); }

private:
  const QacRestartCompletion* _completion;
  long _phase;
};

}  // namespace

// ---------------------------------------------------------------------------
// Portfolios

QacRestartCompletion::Portfolio::Portfolio(QacRestartCompletion* completion, const char* name)
    : _name(name), _completion(completion), _goals(completion->_host->getSolveAllocator()) {}

void QacRestartCompletion::Portfolio::add(DiveGoal* goal) {
  _goals.add(goal);
  updateActiveGoal();
}

void QacRestartCompletion::Portfolio::setAllActive() {
  for (long i = 0; i < _goals.getSize(); ++i) _goals[i]->_state = ACTIVE;
  _active = _goals.getSize();
}

void QacRestartCompletion::Portfolio::updateActiveGoal() {
  _active = 0;
  for (long i = 0; i < _goals.getSize(); ++i) _active += _goals[i]->_state == ACTIVE;
}

void QacRestartCompletion::Portfolio::deactivate(DiveGoal* goal) {
  goal->_state = INACTIVE;
  --_active;
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::getActiveGoal(long k) const {
  if (_goals.getSize() == 0 || _active <= 0) return nullptr;
  long target = k % _active;
  for (long i = 0; i < _goals.getSize(); ++i)
    if (_goals[i]->_state == ACTIVE && target-- == 0) return _goals[i];
  return nullptr;
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::getRandomGoal() {
  updateActiveGoal();
  if (_active == 0) return nullptr;
  QacZTRRandomI* random = _completion->_host->getGoalState()->getRandom();
  return getActiveGoal(static_cast<long>(random->getInt(static_cast<uint64_t>(_active))));
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::getSelectedGoalDuo() {
  updateActiveGoal();
  // Every active goal first gets its minimum number of runs.
  const long minRuns = _completion->_minGoalRuns;
  DiveGoal* least = nullptr;
  for (long i = 0; i < _goals.getSize(); ++i) {
    DiveGoal* g = _goals[i];
    if (g->_state == ACTIVE && g->_calls < minRuns && (!least || g->_calls < least->_calls)) least = g;
  }
  if (least) return least;
  // Then the goals whose dives end much further from a solution than the
  // best goal's leave the draw, keeping at least two.
  double best = -1;
  for (long i = 0; i < _goals.getSize(); ++i)
    if (_goals[i]->_state == ACTIVE && (best < 0 || _goals[i]->getAverageFree() < best))
      best = _goals[i]->getAverageFree();
  for (long i = 0; i < _goals.getSize() && _active > 2; ++i) {
    DiveGoal* g = _goals[i];
    if (g->_state == ACTIVE && g->_successes == 0 && g->getAverageFree() > 2 * best + 1) deactivate(g);
  }
  return getRandomGoal();
}

void QacRestartCompletion::Portfolio::fillWithGoals(QacZTRExtArray<DiveGoal*>* out, long maxImportance) const {
  out->reset();
  for (long i = 0; i < _goals.getSize(); ++i)
    if (_goals[i]->_importance <= maxImportance) out->add(_goals[i]);
}

QacZTRGoalArray QacRestartCompletion::Portfolio::getQacGoalArray(QacZTRManagerI* m, long maxImportance) const {
  long n = 0;
  for (long i = 0; i < _goals.getSize(); ++i) n += _goals[i]->_importance <= maxImportance;
  QacZTRGoalArray result;
  if (n == 0) return result;
  result._ctor(m, n);
  long k = 0;
  for (long i = 0; i < _goals.getSize(); ++i)
    if (_goals[i]->_importance <= maxImportance) result[k++] = _goals[i]->_goal;
  return result;
}

void QacRestartCompletion::Portfolio::resetStats() {
  for (long i = 0; i < _goals.getSize(); ++i) {
    QacCallStats& stats = *_goals[i];
    stats.reset();
  }
}

void QacRestartCompletion::Portfolio::weakenStats(long maxCalls, long resetSuccess) {
  for (long i = 0; i < _goals.getSize(); ++i) _goals[i]->weaken(maxCalls, resetSuccess);
}

// ---------------------------------------------------------------------------
// Iterators

void QacRestartCompletion::PortfolioIterator::initialize(long maxImportance) {
  _maxImportance = maxImportance;
  _index = 0;
  _count = 0;
  if (!_portfolio) return;
  const long n = _portfolio->getSize();
  if (n > _capacity) {
    QacAllocator* a = _portfolio->getCompletion()->getHost()->getSolveAllocator();
    _selected = static_cast<DiveGoal**>(a->allocBlock(static_cast<unsigned long>(n) * sizeof(DiveGoal*)));
    _capacity = n;
  }
  for (long i = 0; i < n; ++i) {
    DiveGoal* g = _portfolio->getGoal(i);
    if (g->_importance <= maxImportance) _selected[_count++] = g;
  }
}

bool QacRestartCompletion::PortfolioIterator::nextAndLoop() {
  if (++_index < _count) return false;
  _index = 0;
  return true;
}

// ---------------------------------------------------------------------------
// The completion

QacRestartCompletion::QacRestartCompletion(QacRestartHost* host)
    : _host(host), _decision(this, "Decision"), _optimization(this, "Optimization") {}

QacRestartCompletion::DiveGoal* QacRestartCompletion::newDiveGoal(QacZTRGoalI* goal, int32_t importance) {
  QacGoalEngineState* state = _host->getGoalState();
  QacZTRManagerI* m = state->getManager();
  DiveGoal* d = QacNewPersistent<DiveGoal>(state);
  d->_id = _diveGoalCounter++;
  d->_importance = importance;
  d->_state = importance == QacIntegerGoalFactory::Extra ? TRIAL : ACTIVE;
  if (_host->getObjective()) d->_bestObjective = _host->getObjective()->getTop();
  QacZTRGoalI* success = QacNewPersistent<QacDiveGoalSuccessI>(state, m, d, _host);
  d->_goal = QacNewPersistent<QacDiveGoalEnterI>(state, m, d, goal, getFinishingGoal(), success);
  if (const char* name = goal->getName()) d->_goal->setName(name);
  return d;
}

QacZTRGoalI* QacRestartCompletion::getFinishingGoal() const {
  QacGoalEngineState* state = _host->getGoalState();
  QacZTRManagerI* m = state->getManager();
  if (!_host->getObjective() || !_host->getObjectiveExpr()) return QacGoalTrueAux(m);
  return QacNewPersistent<QacRestartFixObjectiveI>(state, m, _host->getObjective(), _host->getObjectiveExpr());
}

void QacRestartCompletion::fill(Portfolio* portfolio, QacIntegerGoalFactory::StrategyList* strategies,
                                QacZTRIntVarArray vars) {
  QacIntegerGoalFactory* factory = _host->getGoalFactory();
  // Without measures, a strategy over impacts would choose at random: the
  // portfolio leaves it out.
  QacStrategyManagerI* sm = _host->getGoalState()->getStrategyManager();
  const bool measured = sm && sm->getImpactEstimator();
  for (long i = 0; i < strategies->getSize(); ++i) {
    QacIntegerGoalFactory::Strategy* s = (*strategies)[i];
    if (!measured && s->usesImpacts()) continue;
    if (QacZTRGoalI* g = factory->getGoalFromAStrategy(vars, s)) portfolio->add(newDiveGoal(g, s->_importance));
  }
  // A portfolio always has a goal that every plug-in takes: the smallest
  // domain first.
  bool required = false;
  for (long i = 0; i < portfolio->getSize(); ++i) required |= portfolio->getGoal(i)->_importance <= QacIntegerGoalFactory::Hard;
  if (!required) {
    QacIntegerGoalFactory::Strategy* s = factory->getMinDomainSizeStrategy(-3);
    if (QacZTRGoalI* g = factory->getGoalFromAStrategy(vars, s))
      portfolio->add(newDiveGoal(g, QacIntegerGoalFactory::Required));
  }
  portfolio->updateActiveGoal();
}

void QacRestartCompletion::initialize(QacZTRIntVarArray vars) {
  QacIntegerGoalFactory* factory = _host->getGoalFactory();
  fill(&_decision, factory->getStrategiesForRestartDecision(), vars);
  fill(&_optimization, factory->getStrategiesForRestartOptimization(), vars);
  _optimization._vars = vars;
  _decision._vars = vars;
}

QacZTRGoalI* QacRestartCompletion::getOptSolutionGoal() const {
  QacZTRManagerI* m = _host->getGoalState()->getManager();
  return new (m) QacRestartOptCompletionInternalGoalI(m, this, 0);
}

QacZTRGoalI* QacRestartCompletion::optComplete(long i) const {
  QacZTRManagerI* m = _host->getGoalState()->getManager();
  // Past the last phase: the dive goals fix the objective themselves, and
  // with every variable bound the finishing goal does.
  if (i >= 1) return nullptr;
  DiveGoal* d = const_cast<Portfolio&>(_optimization).chooseGoal(_host->getParameters().RestartGoalAuto);
  QacZTRGoalI* phaseGoal = d ? d->_goal : getFinishingGoal();
  return QacAnd(phaseGoal, new (m) QacRestartOptCompletionInternalGoalI(m, this, i + 1));
}

// ---------------------------------------------------------------------------
// The choice of a completion goal

namespace {
constexpr long NoLimit = (1L << 53) - 1;
constexpr long MinCallsForDepth = 30;

// The roulette over weights w(k) / total; rounding or negative weights may
// leave it without a choice: the last goal then.
template <class W>
long Roulette(long n, double total, double u, W weight) {
  double d = 0;
  for (long k = 0; k < n; ++k) {
    const double e = d + weight(k) / total;
    if (u >= d && e > u) return k;
    d = e;
  }
  return n - 1;
}
}  // namespace

double QacRestartCompletion::Portfolio::getSuccessMeasure(const DiveGoal* goal) const {
  if (goal->_successes > 0) return double(goal->_successes);
  const long limit = _completion->_host->getParameters().RestartGoalEvaporationLimit;
  if (limit >= NoLimit || goal->_importance == QacIntegerGoalFactory::Hard) return 0.5;
  if (limit <= 0) return 0;
  return 0.5 * double(limit - goal->_calls) / double(limit);
}

double QacRestartCompletion::Portfolio::getAverageDiveDepth(const DiveGoal* goal, long maxFree) const {
  const double depth = goal->_calls ? goal->getAverageFree() + 1 : 1;
  return _completion->_host->getParameters().IntegerDecisionUseRelativeDepth == 1 ? double(maxFree) - depth : depth;
}

long QacRestartCompletion::Portfolio::computeMaxFreeVar() const {
  long m = 0;
  for (long i = 0; i < _goals.getSize(); ++i) m = std::max(m, _goals[i]->_minFree);
  return m;
}

bool QacRestartCompletion::Portfolio::solutionFound() const {
  for (long i = 0; i < _goals.getSize(); ++i)
    if (_goals[i]->_successes > 0) return true;
  return false;
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::selectGoalIndexUsingSuccess() {
  const long n = _goals.getSize();
  double total = 0;
  for (long k = 0; k < n; ++k) total += getSuccessMeasure(_goals[k]);
  const double u = _completion->_host->getManager()->getRandom()->getFloat();
  if (total == 0) return _goals[std::min(n - 1, static_cast<long>(double(n) * u))];
  return _goals[Roulette(n, total, u, [&](long k) { return getSuccessMeasure(_goals[k]); })];
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::selectGoalIndexUsingDeepestDive() {
  const long n = _goals.getSize();
  const long maxFree = computeMaxFreeVar();
  double total = 0;
  long calls = 0;
  for (long k = 0; k < n; ++k) {
    total += getAverageDiveDepth(_goals[k], maxFree);
    calls += _goals[k]->_calls;
  }
  const double u = _completion->_host->getManager()->getRandom()->getFloat();
  if (calls < MinCallsForDepth || total == 0) return _goals[std::min(n - 1, static_cast<long>(double(n) * u))];
  return _goals[Roulette(n, total, u, [&](long k) { return getAverageDiveDepth(_goals[k], maxFree); })];
}

QacRestartCompletion::DiveGoal* QacRestartCompletion::Portfolio::chooseGoal(long useStatistics) {
  const long n = _goals.getSize();
  bool bound = true;
  for (long i = 0; bound && _vars.getImpl() && i < _vars._getSize(); ++i) bound = _vars[i]->isBound();
  if (bound || n == 0) return nullptr;
  if (n == 1) return _goals[0];
  if (useStatistics) return solutionFound() ? selectGoalIndexUsingSuccess() : selectGoalIndexUsingDeepestDive();
  return _goals[static_cast<long>(_completion->_host->getManager()->getRandom()->getInt(static_cast<uint64_t>(n)))];
}


QacRestartCompletion::DiveGoal* QacRestartCompletion::getDecDiveGoal(long index) {
  if (index >= 0) return _decision.getActiveGoal(index);
  return _decision.getSelectedGoalDuo();
}

void QacRestartCompletion::resetStats() {
  _decision.resetStats();
  _optimization.resetStats();
}

void QacRestartCompletion::weakenStats(long maxCalls, long resetSuccess) {
  _decision.weakenStats(maxCalls, resetSuccess);
  _optimization.weakenStats(maxCalls, resetSuccess);
}
