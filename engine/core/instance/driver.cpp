// The solve driver: top-level entry points, the search steps on the engine
// that serves the instance, timers and periodic callbacks.
#include <cfenv>
#include <cfloat>

#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_callback.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/instance/thread.h"
#include "engine/core/parallel/parallel_engine.h"
#include "engine/model/errors/reporter.h"

using namespace QacCPIConstants;

namespace {

int roundingCode(int mode) {
  switch (mode) {
    case FE_TONEAREST: return 1;
    case FE_UPWARD: return 2;
    case FE_DOWNWARD: return 3;
    default: return 0;
  }
}

// Closes the profiler's current section when it ends armed.
class QacProfilerEndSectionGuard {
 public:
  explicit QacProfilerEndSectionGuard(QacProfilerInterface* profiler) : _profiler(profiler) {}
  ~QacProfilerEndSectionGuard() {
    if (_armed && _profiler) _profiler->profileEndCurrentSection();
  }
  void disarm() { _armed = false; }

 private:
  QacProfilerInterface* _profiler;
  bool _armed = true;
};

}  // namespace

// Stops the search timer when the step it measures ends, however it ends.
struct QacCPISearchTimerStop {
  QacTimer& timer;
  ~QacCPISearchTimerStop() { timer.stop(); }
};

// Sets the search mode for a scope and puts the saved one back.
class QacCPISearchModeGuard {
 public:
  QacCPISearchModeGuard(QacCPI* instance, int mode) : _instance(instance), _saved(instance->_searchMode) {
    instance->_searchMode = mode;
  }
  ~QacCPISearchModeGuard() { _instance->_searchMode = _saved; }

 private:
  QacCPI* _instance;
  int _saved;
};

QacSolverEntryGuard::QacSolverEntryGuard(QacCPI* instance)
    : _instance(instance), _totalTimer(&instance->_totalTimer), _rounding(roundingCode(std::fegetround())) {
  if (instance->_inUserCallback) throw QacLaErrorReporter::exceptionForbiddenAPIFromUserCallback();
  if (instance->_entryDepth != 0)
    throw QacLaErrorReporter::exceptionWrongContext("nested invocation of the top-level interface");
  instance->_entryDepth = 1;
  _totalTimer->start();
  std::fesetround(FE_TONEAREST);
}

QacSolverEntryGuard::~QacSolverEntryGuard() {
  if (_rounding == 2)
    std::fesetround(FE_UPWARD);
  else if (_rounding == 3)
    std::fesetround(FE_DOWNWARD);
  else if (_rounding == 1)
    std::fesetround(FE_TONEAREST);
  _totalTimer->stop();
  --_instance->_entryDepth;
}

bool QacCPI::solve() {
  QacSolverEntryGuard guard(this);
  QacCPISearchModeGuard mode(this, 0);
  startSearchInternal();
  long count = 0;
  if (getObjective()) {
    while (searchNextInternal() != 0) ++count;
  } else {
    count = searchNextInternal();
  }
  endSearchInternal();
  return count != 0;
}

void QacCPI::search() {
  QacSolverEntryGuard guard(this);
  QacCPISearchModeGuard mode(this, 1);
  startSearchInternal();
  while (searchNextInternal() != 0) {
  }
  endSearchInternal();
}

void QacCPI::startSearch() {
  QacSolverEntryGuard guard(this);
  QacCPISearchModeGuard mode(this, 1);
  startSearchInternal();
}

long QacCPI::searchNext() {
  QacSolverEntryGuard guard(this);
  QacCPISearchModeGuard mode(this, 1);
  return searchNextInternal();
}

void QacCPI::endSearch() {
  QacSolverEntryGuard guard(this);
  QacCPISearchModeGuard mode(this, 1);
  endSearchInternal();
}

void QacCPI::startSearchInternal() {
  destroyEngine();
  invokeUserCallbacks(StartSolve);
  resetSearchTimer();
  _searchTimer.start();
  _numberOfWorkers = 1;
  if (useParallelEngine() && QacParallelEngineI::ServiceEngineOf(_engine)) {
    const long workers = computeNumberOfWorkers();
    std::lock_guard<std::mutex> lock(_engineMutex);
    _parallelEngine = new QacParallelEngineI(this, _engine, workers);
    _serviceView = _engine;
    _engine = _parallelEngine;
    _numberOfWorkers = workers;
  }
  _logLineCounter = 0;
  _engineCallbacksActive = true;
  fillEngineCallbackMap();
  _searchOpen = true;
  {
    QacProfilerEndSectionGuard profiler(_profiler);
    if (_engine) _engine->startSearch();
    profiler.disarm();
  }
  _searchTimer.stop();
}

long QacCPI::searchNextInternal() {
  _searchTimer.start();
  QacCPISearchTimerStop stopTimer{_searchTimer};
  QacProfilerEndSectionGuard profiler(_profiler);
  if (_profiler && _searchMode != 2 && getNumberOfSolutions() != 0) _profiler->profileBeginImproveSolution();
  return _engine ? _engine->searchNext() : 0;
}

void QacCPI::endSearchInternal() {
  _searchTimer.start();
  QacCPISearchTimerStop stopTimer{_searchTimer};
  {
    QacProfilerEndSectionGuard profiler(_profiler);
    if (_engine) _engine->endSearch();
  }
  _searchOpen = false;
  invokeUserCallbacks(EndSolve);
}

void QacCPI::destroyEngine() {
  if (_searchOpen) {
    // An abandoned search ends without callbacks and without profiling.
    struct Quiet {
      QacCPI* instance;
      bool callbacks;
      QacProfilerInterface* profiler;
      const QacEngineCallbackMapI* map;
      ~Quiet() {
        instance->_engineCallbacksActive = callbacks;
        instance->_profiler = profiler;
        instance->setFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId, map);
        if (instance->_engine) instance->_engine->setOutputCallbackMap(map);
      }
    } quiet{this, _engineCallbacksActive, _profiler,
            getFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId)};
    _engineCallbacksActive = false;
    _profiler = nullptr;
    setFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId, nullptr);
    if (_engine) _engine->setOutputCallbackMap(nullptr);
    _searchOpen = false;
    if (_engine) _engine->endSearch();
  }
  if (_profiler) _profiler->profileEndCurrentSection();
  _modelInfo = nullptr;
  clearUniqueMessageMarks();
  _searchInfoMap.clear();
  _solutionInfo = nullptr;
  _peakMemoryUsage = 0;
  _numberOfWorkers = -1;
  dropParallelEngine();
}

void QacCPI::dropParallelEngine() {
  if (!_parallelEngine) return;
  QacParallelEngineI* parallel = _parallelEngine;
  {
    std::lock_guard<std::mutex> lock(_engineMutex);
    _engine = _serviceView;
    _parallelEngine = nullptr;
    _serviceView = nullptr;
  }
  delete parallel;
}

void QacCPI::setEngineView(QacCPIEngineView* view) {
  dropParallelEngine();
  _engine = view;
}

bool QacCPI::isParallelEnginePossible() const {
  if (!_modelInterface || !_modelInterface->getModelSearchGoal()) return true;
  return getIntParameter(QacCPIConstants::ParallelAllowCustomGoals) != 0;
}

long QacCPI::computeNumberOfWorkers() const {
  if (!isParallelEnginePossible()) return 1;
  long workers = _forcedWorkerTotal;
  if (workers == 0) {
    workers = getIntParameter(QacCPIConstants::Workers);
    if (workers == -1) workers = long(QacParallel::GetAutoWorkers());
  }
  return workers < 1 ? 1 : workers;
}

bool QacCPI::useParallelEngine() const {
  if (!isParallelEnginePossible()) return false;
  if (_forcedWorkerTotal != 0 || computeNumberOfWorkers() > 1) return true;
  if (getIntParameter(QacCPIConstants::ParallelOptimizeSingleWorker) == 0) return true;
  const long type = getIntParameter(QacCPIConstants::SearchType);
  return type >= 27 && type <= 29;
}

long QacCPI::propagate(const void* goal, long flags) {
  QacSolverEntryGuard guard(this);
  resetSearchTimer();
  _searchTimer.start();
  QacCPISearchTimerStop stopTimer{_searchTimer};
  QacCPISearchModeGuard mode(this, 2);
  destroyEngine();
  return _engine ? _engine->propagate(goal, flags) : 0;
}

long QacCPI::restore(const void* solution) {
  QacSolverEntryGuard guard(this);
  destroyEngine();
  if (!_engine) return 0;
  // Only the solution reaches the instance, which keeps it for the queries.
  if (!_engineCallbacks) _engineCallbacks = new QacCPIEngineCallbacks(this);
  QacEngineCallbackI* items[QacSearchInfoType::SOLUTION + 1] = {};
  items[QacSearchInfoType::SOLUTION] = &_engineCallbacks->callback;
  QacEngineCallbackMapI map;
  map._handlers = items;
  map._size = QacSearchInfoType::SOLUTION + 1;
  struct Restore {
    QacCPI* instance;
    double verbosity;
    const QacEngineCallbackMapI* map;
    ~Restore() {
      instance->setNumParameter(QacCPIConstants::LogVerbosity, verbosity);
      if (instance->_engine) instance->_engine->setOutputCallbackMap(map);
    }
  } restore{this, getNumParameter(QacCPIConstants::LogVerbosity),
            getFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId)};
  setIntParameter(QacCPIConstants::LogVerbosity, Quiet);
  _engine->setOutputCallbackMap(&map);
  return _engine->restore(solution);
}

void QacCPI::clear() {
  if (_engine && _engine->isInSearch()) {
    double verbosity = getNumParameter(QacCPIConstants::LogVerbosity);
    struct Restore {
      QacCPI* instance;
      double verbosity;
      ~Restore() { instance->setNumParameter(QacCPIConstants::LogVerbosity, verbosity); }
    } restore{this, verbosity};
    setIntParameter(QacCPIConstants::LogVerbosity, Quiet);
    QacSolverEntryGuard guard(this);
    QacCPISearchModeGuard mode(this, 1);
    endSearchInternal();
  }
  if (_engine) _engine->clear();
}

void QacCPI::endAnySearchAndSynchronize() {
  QacSolverEntryGuard guard(this);
  if (_engine) _engine->endAnyCurrentSearchAndSynchronize();
}

void QacCPI::syncWithModelIfNecessary() {
  if (_engine) _engine->syncWithModelIfNecessary();
}

void QacCPI::resetSearchTimer() {
  _searchTimer.reset(0.0);
  _lastPeriodicTime = -1;
}

bool QacCPI::isTimeLimitReached() const {
  double limit = getNumParameter(QacCPIConstants::TimeLimit);
  if (!_searchTimer.isRunning() || limit > DBL_MAX) return false;
  return limit <= _searchTimer.getTime();
}

bool QacCPI::shouldEndParallelSearchWithAbort() const {
  if (getIntParameter(QacCPIConstants::ParallelAbortSearchWhenTimeLimitReached) == 0) return false;
  return isTimeLimitReached();
}

void QacCPI::handlePeriodicEvent() {
  if (_modelInterface) _modelInterface->triggerPeriodicCallback();
  if (_userCallbacks.getCount() == 0 || !_periodicCallbacksEnabled) return;
  double now = _searchTimer.getTime();
  double delay = getNumParameter(QacCPIConstants::PeriodicCallbackMinDelay);
  if (delay != 0 && _lastPeriodicTime != -1 && now - _lastPeriodicTime < delay) return;
  invokeUserCallbacks(Periodic);
  _lastPeriodicTime = now;
}
