// Starting, stepping, ending and aborting searches of a tree-search engine.
#include <ctime>
#include <iostream>
#include <limits>
#include <unordered_map>

#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/manager/search.h"
#include "engine/core/util/random.h"
#include "engine/core/arith/int_arrays.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/phase_nodes.h"
#include "engine/search/engine_state.h"
#include "engine/search/int_goals.h"
#include "engine/search/restart/restart_pool.h"
#include "engine/search/phase_converter.h"
#include "engine/search/phase_goal.h"
#include "engine/search/strategy_manager.h"
#include "engine/search/restart/restart_engine.h"
#include "engine/model/errors/reporter.h"

namespace {
thread_local QacCPEngineI* currentThreadEngine = nullptr;
constexpr long DepthFirstSearchType = 24;
constexpr long MultiPointSearchType = 26;

// Replaces the output callback map by null for its lifetime.
class SilentCallbacks {
 public:
  SilentCallbacks(QacCPEngineI* engine, bool silent) : _engine(engine), _saved(engine->getOutputCallbackMap()) {
    if (silent) engine->setOutputCallbackMap(nullptr);
  }
  ~SilentCallbacks() { _engine->setOutputCallbackMap(_saved); }

 private:
  QacCPEngineI* _engine;
  const QacEngineCallbackMapI* _saved;
};
}  // namespace

QacCPEngineI* QacCPEngineI::GetCurrentThreadEngine() { return currentThreadEngine; }
void QacCPEngineI::SetCurrentThreadEngine(QacCPEngineI* engine) { currentThreadEngine = engine; }

QacCPEngineI::SolveGuard::SolveGuard(QacCPEngineI* engine, bool startSolve)
    : _engine(engine), _previous(currentThreadEngine) {
  currentThreadEngine = engine;
  engine->enterSolver();
  if (startSolve) engine->startSolve();
  else engine->enterSolve();
}

QacCPEngineI::SolveGuard::~SolveGuard() {
  _engine->leaveSolve();
  _engine->leaveSolver();
  currentThreadEngine = _previous;
}

void QacCPEngineI::enterSolver() {
  if (++_solverEntryDepth == 1) _timeInSolver.start();
}

void QacCPEngineI::leaveSolver() {
  if (--_solverEntryDepth == 0) _timeInSolver.stop();
}

void QacCPEngineI::startSolve() {
  _solveTimer.reset(SolveTimeOffset);
  _solveTimer.start();
}

bool QacCPEngineI::isTimeLimitReached() const {
  // polled from propagation: the timer first, and the limit without a catalog lookup
  if (!_solveTimer.isRunning()) return false;
  const long id = QacCPEngineParam::TimeLimit;
  const double limit = hasParameter(id) ? getFastNumParameter(id) : getParameterValue(id);
  return limit <= std::numeric_limits<double>::max() && limit <= _solveTimer.getTime();
}

void QacCPEngineI::whenWrongContext(bool condition, const char* message) {
  if (!condition) throw QacLaErrorReporter::exceptionWrongContext(message);
}

// ---------------------------------------------------------------------------
// Searches

void QacCPEngineI::startSearch() {
  SolveGuard guard(this, true);
  endAnyCurrentSearch(0);
  whenWrongContext(_manager->getSolveDepth() == 0, "QacCPEngine::startSearch() cannot be called within search");
  initialize();
  synchronizeModel();
  if (SeedRandomOnSolve == 1) _manager->getRandom()->reSeed(RandomSeed);
  _manager->clearStatistics();
  _manager->setGlobalLimit(nullptr);
  _manager->startNewSearch(_invokeSearchGoal);
  if (_objective) _manager->setObjective(_objective);
  computeReceiveFlags();
  checkIfStopped();
}

long QacCPEngineI::searchNext() {
  whenWrongContext(_manager->getCurrentSearch() != nullptr && _manager->getSolveDepth() > 0,
                   "QacCPEngine::searchNext() must be called after search started");
  SolveGuard guard(this);
  if (!_manager->isStopped()) {
    _stateMode = 0;
    if (_manager->searchNext()) return 1;
  }
  // No kept solution state answers queries yet: none after the search.
  _stateMode = 2;
  return 0;
}

void QacCPEngineI::endSearch() {
  SolveGuard guard(this);
  endAnyCurrentSearch(1);
}

void QacCPEngineI::search() {
  startSearch();
  while (searchNext()) {
  }
  endSearch();
}

void QacCPEngineI::endAnyCurrentSearch(long withCallbacks) {
  SilentCallbacks silent(this, !withCallbacks);
  QacZTRManagerI* m = _manager;
  QacZTRSearchI* search = m->getCurrentSearch();
  if (search && m->_solveDepth - m->_nextDepth == 1 && search->getState() != QacZTRSearchI::Idle) search->endSearch();
  _stateMode = m->getSolveDepth() > 0 ? 0 : 2;
}

void QacCPEngineI::unwindSearchState() {
  QacCPEngineI* previous = currentThreadEngine;
  currentThreadEngine = this;
  {
    SilentCallbacks silent(this, true);
    _goToAfterExtractionDone = 1;
    QacZTRManagerI* m = _manager;
    while (m->getSolveDepth() > 0) {
      if (m->_nextDepth > 0) --m->_nextDepth;
      m->getCurrentSearch()->endSearch();
    }
    goToAfterExtraction();
  }
  currentThreadEngine = previous;
}

void QacCPEngineI::markAfterExtraction() {
  if (_afterExtractionMarked) return;
  _manager->pushState();
  if (getParameterValue(QacCPEngineParam::SyncLog) != 0) out() << "@@ markAfterExtraction, pushing once" << std::endl;
  _afterExtractionMarked = 1;
}

void QacCPEngineI::goToAfterExtraction() {
  _goToAfterExtractionDone = 1;
  if (_afterExtractionMarked != 1) return;
  if (getParameterValue(QacCPEngineParam::SyncLog) != 0) out() << "@@ goToAfterExtraction, popping once" << std::endl;
  _manager->popState();
  _afterExtractionMarked = 0;
}

long QacCPEngineI::solve(QacZTRGoalI* goal, long restore) {
  QacZTRManagerI* m = _manager;
  whenWrongContext(m->_solveDepth == m->_nextDepth && (m->_solveDepth > 0 || m->_standalone),
                   "You cannot call QorCP::solve here");
  return m->solve(goal, restore) ? 1 : 0;
}

void QacCPEngineI::startNewSearch(QacZTRGoalI* goal) {
  QacZTRManagerI* m = _manager;
  whenWrongContext(m->_solveDepth == m->_nextDepth && (m->_solveDepth > 0 || m->_standalone),
                   "You cannot call QorCP::solve here");
  SolveGuard guard(this);
  _stateMode = 0;
  if (!m->_solveDepth) m->clearStatistics();
  m->startNewSearch(goal);
}

void QacCPEngineI::restartSearch() {
  whenWrongContext(_manager->getSolveDepth() > 0, "QacCPEngine::restartSearch() must be called after search started");
  _manager->restartSearch();
}

// ---------------------------------------------------------------------------
// Model synchronisation

void QacCPEngineI::enterModelSynchronization() {
  if (++_synchronizationDepth != 1) return;
  _synchronizationTimer.reset();
  _synchronizationTimer.start();
  _manager->setGlobalLimit(_searchLimit);
  _searchLimit->activate();
  invokeOutputCallbackIfNeeded(QacSearchInfoType::EXTRACTION_STARTS);
}

void QacCPEngineI::leaveModelSynchronization() {
  if (--_synchronizationDepth != 0) return;
  initializeVarCounters();
  _synchronizationTimer.stop();
  _stateMode = 0;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::EXTRACTION_ENDS);
}

void QacCPEngineI::synchronizeModel() {
  ModelSynchronizationGuard guard(this);
  // Every search starts from the state right after conversion; a model is
  // converted once.
  goToAfterExtraction();
  QacLaModel* model = _cpi ? _cpi->getLayerModel() : nullptr;
  if (!isTimeLimitReached()) convert(model == _convertedModel ? nullptr : model);
  checkIfStopped();
}

void QacCPEngineI::convert(QacLaModel* model) {
  if (model && !_manager->isStopped()) {
    _converter->initialize();
    _converter->convert(model);
    _convertedModel = model;
    createLinks(_cpi && _cpi->getLayerModel() ? _cpi->getLayerModel() : model);
    if (QacEngineParameterSet::ConversionCleanup == 1) _converter->saveMemory(model);
  }
  afterConversionCallback();
}

void QacCPEngineI::add(QacZTRConstraintI* constraint) {
  checkConstraintCanBeAdded();
  _manager->add(constraint);
}

void QacCPEngineI::checkConstraintCanBeAdded() const {
  const QacZTRManagerI* m = _manager;
  if (m->_standalone || _synchronizationDepth > 0 || (m->_solveDepth == m->_nextDepth && m->_solveDepth > 0)) return;
  throw QacException(-1, "You cannot call QorCP::add here");
}

// ---------------------------------------------------------------------------
// Abort and limits

void QacCPEngineI::abortSearch() {
  if (_manager->isStopped()) return;
  _abortCaught = 1;
  _manager->requestAbort();
}

void QacCPEngineI::clearAbort() {
  std::lock_guard<std::mutex> lock(_abortMutex);
  _abortCaught = 0;
  _manager->clearAbort();
}

long QacCPEngineI::checkIfStoppedByAbort() {
  if (_abortCaught && !_manager->isStopped()) _manager->setStoppedByAbort();
  return _manager->isStopped();
}

long QacCPEngineI::checkIfStopped() {
  if (isTimeLimitReached()) {
    _manager->setStoppedByLimit();
    return 1;
  }
  return checkIfStoppedByAbort();
}

void QacCPEngineI::stopSearchByLimit() {
  if (!_manager->isStopped()) _manager->setStoppedByLimit();
}

long QacCPEngineSearchLimitI::check() const { return _engine->isTimeLimitReached() ? 1 : 0; }

void QacCPEngineSearchLimitI::whenEndGoal(QacZTRGoal) {
  if ((_manager->getNumberOfGoals() & 63) == 0) stopIfNeeded();
}

long QacCPEngineSearchLimitI::checkWrapper() {
  _engine->periodicCallback();
  return QacZTRSearchLimitI::checkWrapper();
}

long QacCPEngineSearchLimitI::checkTimeLimitWrapper() { return QacZTRSearchLimitI::checkWrapper(); }

// ---------------------------------------------------------------------------
// Goals

QacZTRGoalI* QacInvokeSearchGoalI::execute() {
  QacZTRManagerI* m = _manager;
  if (_engine->isTimeLimitReached()) {
    m->setStoppedByLimit();
    m->silentFail();
  }
  if (!m->_globalLimit) m->setGlobalLimit(_engine->searchLimit());
  return QacLimitSearch(_engine->searchGoal(), QacSearchLimit(m->_globalLimit));
}

void QacInvokeSearchGoalI::display(std::ostream& out) const { out << "QacInvokeSearchGoalI"; }

namespace {

// Engine variables of model variable nodes, for the user phases.
class EngineVarSource : public QacSearchPhaseConverter::VarSource {
 public:
  explicit EngineVarSource(const QacCPEngineI* engine) : _engine(engine) {}
  QacZTRIntVarI* getIntVar(const QacLaObject* node) const override { return _engine->getIntVar(node); }

 private:
  const QacCPEngineI* _engine;
};

}  // namespace

QacZTRGoalI* QacCPEngineI::userPhasesGoal(QacModelInterface* mi, long nPhases) {
  EngineVarSource source(this);
  QacSearchPhaseConverter converter(_goalState, &source);
  QacZTRGoalI* user = nullptr;
  // A phase over variables the engine does not hold leaves the search to the
  // default goal rather than failing it.
  try {
    for (long i = 0; i < nPhases; ++i) {
      QacLaObject* node = mi->extractUserSearchPhase(i);
      if (!node) continue;
      const auto* p = static_cast<const QacLaSearchPhase*>(node);
      const long k = p->getNbChildren();
      if (p->getSubtype() != 0) continue;  // integer phases only
      if (k == 3 && p->getChild(1) && p->getChild(2)) {
        user = QacAnd(user, converter.convertUserSearchPhase(p));
      } else if (k >= 1 && p->getChild(0) && p->getChild(0)->getType() == QacLaType::ObjectArray) {
        // variables without choosers: the default strategies over them
        QacZTRIntVarArray own = converter.createQacIntVarArray(static_cast<const QacLaObjectArray*>(p->getChild(0)));
        user = QacAnd(user, _strategyManager->getDefaultGoal(1, &own));
      }
      // choosers without variables: left to the default search
    }
  } catch (const QacException&) {
    return nullptr;
  }
  return user;
}

namespace {

// The user's starting point over the model's variables: its values by
// position (Unfixed where it gives none) for the restart search, and a goal
// that tries each value first, then its removal, for the tree searches.
struct StartingPointReader {
  QacCPEngineI* engine;
  QacZTRManagerI* manager;
  const std::unordered_map<const QacZTRIntVarI*, long>* positions;
  long* values;
  QacZTRGoalI* goal;

  static void visit(void* context, const QacLaObject* node, long value) {
    auto* self = static_cast<StartingPointReader*>(context);
    QacZTRIntVarI* x = nullptr;
    // A variable the engine does not hold (presolved away) is skipped.
    try {
      x = self->engine->getIntVar(node);
    } catch (const QacException&) {
      return;
    }
    if (!x) return;
    auto it = self->positions->find(x);
    if (it != self->positions->end()) self->values[it->second] = value;
    self->goal = QacAnd(self->goal, QacOr(QacSetValue(x, value), QacRemoveValue(x, value)));
  }
};

}  // namespace

QacZTRGoalI* QacCPEngineI::searchGoal() {
  if (_searchGoalMaker) return _searchGoalMaker->makeSearchGoal(this);
  if (!_goalState) _goalState = QacNewIn<QacGoalEngineState>(_persistentAllocator, _manager);
  _strategyManager = QacNewIn<QacStrategyManagerI>(_solveAllocator, _goalState);
  _goalState->setStrategyManager(_strategyManager);
  if (const long count = _intVars->getSize())
    _strategyManager->initializeModelVars(getPresolveResults(), count, &(*_intVarLayerIds)[0], &(*_intVars)[0]);
  _manager->saveValue(&_modelGoalRuns);
  _modelGoalRuns = 0;
  // The model's variables make one phase of the default depth-first search.
  const long n = _intVars->getSize();
  QacZTRIntVarArray phase;
  phase._ctor(_manager, n);
  bool unbound = false;
  for (long i = 0; i < n; ++i) unbound |= !(phase[i] = (*_intVars)[i])->isBound();
  // Phases the user set come first; the default goal completes what they
  // leave unfixed.
  QacModelInterface* mi = _cpi ? _cpi->getModelInterface() : nullptr;
  _goalState->setModelInterface(mi ? mi->getSearchModelInterface(this) : nullptr);
  StartingPointReader start{this, _manager, nullptr, nullptr, nullptr};
  std::unordered_map<const QacZTRIntVarI*, long> positions;
  if (unbound && mi && getIntParameter(QacCPIConstants::IgnoreStartingPoint) == 0) {
    for (long i = 0; i < n; ++i) positions.emplace(phase[i], i);
    start.positions = &positions;
    start.values = static_cast<long*>(_solveAllocator->allocBlock(sizeof(long) * static_cast<unsigned long>(n ? n : 1)));
    for (long i = 0; i < n; ++i) start.values[i] = QacRestartPool::Unfixed;
    if (!mi->visitStartingPoint(&StartingPointReader::visit, &start)) start.values = nullptr;
  }
  const long nPhases = mi ? mi->getNumberOfSearchPhases() : 0;
  if (unbound && nPhases > 0) {
    if (QacZTRGoalI* user = userPhasesGoal(mi, nPhases))
      return QacAnd(start.goal, user, _strategyManager->getDefaultGoal(1, &phase));
  }
  // Every search type but depth-first and multi-point runs the restart
  // search; Auto reads as Restart. The restart search bounds one integer
  // criterion: other objectives search depth first under their own cuts.
  const long type = getConcreteSearchType();
  const bool restartable = !_objective || dynamic_cast<QacCPIntObjectiveI*>(_objective);
  if (unbound && restartable && type != DepthFirstSearchType && type != MultiPointSearchType)
    return QacEngineRestartGoal(this, _goalState, _solveAllocator, phase, start.values);
  return QacAnd(start.goal, _strategyManager->getDefaultGoal(1, &phase));
}
