#include "engine/core/manager/search.h"

#include <limits>

#include "engine/core/bits/bits_trail.h"
#include "engine/core/manager/goals.h"
#include "engine/core/base/abort.h"
#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"

QacZTRSearchI::QacZTRSearchI(QacZTRManagerI* manager, QacZTRSearchI* parent)
    : _parent(parent ? parent : this), _manager(manager),
      _bestBound(std::numeric_limits<double>::infinity()) {
  if (parent) parent->_child = this;
}

void QacZTRSearchI::addMonitor(QacZTRSearchMonitorI* monitor) {
  if (!_monitors) {
    QacSearchMonitorWrapper* wrapper = new (_manager) QacSearchMonitorWrapper(_manager);
    _manager->saveValue(&_monitors);
    _monitors = wrapper;
  }
  _monitors->add(monitor);
}

void QacSearchMonitorWrapper::add(QacZTRSearchMonitorI* monitor) {
  Node* node = new (_manager) Node{monitor, nullptr};
  if (_tail) {
    _manager->saveValue(&_tail->_next);
    _tail->_next = node;
  } else {
    _manager->saveValue(&_head);
    _head = node;
  }
  _manager->saveValue(&_tail);
  _tail = node;
}

long QacZTRSearchI::setLimitsStatus(long status) {
  const long old = _limitsStatus;
  _manager->saveValue(&_limitsStatus);
  _limitsStatus = status;
  return old;
}

// ---------------------------------------------------------------------------
// Opening, running and closing searches

QacZTRSearchI* QacZTRManagerI::createTopLevelSearch() {
  return new (_searchHeap) QacZTRSearchI(this, _currentSearch);
}

QacZTRSearchI* QacZTRManagerI::startSearch(QacZTRGoalI* goal) {
  if (_solveDepth != _nextDepth)
    incorrectSearchUse("Wrong nesting of startSearch and next methods");
  QacZTRSearchI* previous = _solveDepth ? _currentSearch : nullptr;
  QacZTRSearchI* search;
  if (!_solveDepth) {
    search = _currentSearch ? _currentSearch : (_topSearch = createTopLevelSearch());
    // An abort requested before the start survives it.
    if (!(_stopped && _failStatus == QacCommon::SearchStoppedByAbort)) {
      _failStatus = QacCommon::SearchHasNotFailed;
      _stopped = 0;
    }
    if (_master) _master->resetSolveCallback();
  } else {
    search = previous->_child;
    if (!search) search = new (_searchHeap) QacZTRSearchI(this, previous);
    if (_globalLimit) goal = QacZTRLimitSearchI(this, goal, _globalLimit);
    if (QacSearchMonitorWrapper* monitors = previous->_monitors) {
      monitors->forEach([search](QacZTRSearchMonitorI* m) {
        if (m->isRecursive()) search->addMonitor(m);
      });
    }
  }
  _currentSearch = search;
  ++_solveDepth;
  search->_rootGoal = goal;
  search->_savedRecording = _trail->isTrailing();
  _trail->setTrailing(true);
  _bitsTrail->setTrailing(true);
  search->_state = QacZTRSearchI::Started;
  search->_limitsStatus = previous ? previous->_limitsStatus : 1;
  return search;
}

bool QacZTRSearchI::next() {
  QacZTRManagerI* m = _manager;
  if (m->_solveDepth - m->_nextDepth != 1)
    m->incorrectSearchUse("The next method is called from too deep");
  m->_label = nullptr;
  if (_state == Idle) m->incorrectSearchUse("The next method is not allowed at this time");
  if (_state == Exhausted) return false;
  if (_state == Started) {
    if (m->_solveDepth == 1) {
      m->reinitSupportHeap();
      if (m->_master && _firstNext) {
        m->_master->beforeSearchCallback();
        _firstNext = 0;
      }
    }
    m->_orStack->pushGoal(nullptr, nullptr, 0);
    m->_andStack->pushGoal(nullptr);
    m->_andStack->pushGoal(_rootGoal);
    if (m->_master) m->_master->saveNodeValuesCallback();
  }
  ++m->_nextDepth;
  bool found;
  try {
    found = m->doFindOneSolution();
  } catch (...) {
    --m->_nextDepth;
    throw;
  }
  if (found) {
    _state = OnSolution;
  } else {
    _state = Exhausted;
    if (this == m->_topSearch && m->_failStatus == QacCommon::SearchHasNotFailed) {
      if (m->_label) {
        m->setStoppedByLabel();
      } else {
        m->setHasFailedNormally();
        if (m->_master) m->_master->proofCallback();
      }
    }
  }
  --m->_nextDepth;
  return found;
}

bool QacZTRManagerI::doFindOneSolution() {
  QacZTRSearchI* const search = _currentSearch;
  search->_freshCall = search->isInInitialState();
  if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenStartSearchWrapper(search->_freshCall);
  search->_loopEntered = 0;
  if (QAC_ARM_RECOVERY(search->_recovery)) {
    // A failure came back here. Everything the failed code allocated lies on
    // the reversible heap or is undone through the trail.
    _inInitialPropagation = 0;
    _goals = nullptr;
    if (!search->_loopEntered) {
      // The initial propagation failed: drop the search's records.
      if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenBeforeFailWrapper();
      if (_master) _master->beforeFailCallback();
      const void* label;
      while (QacZTRGoalI* goal = _orStack->popGoal(label)) {
        if (label == QacZTRRestoreLabel()) runRestoreAction(goal);
        else reportError(25, "internal error", "Should find a sentinel in failure");
      }
      notifyBacktrackOneLevel();
      if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenAfterFailWrapper();
      if (_master && _solveDepth == 1) _master->failureCallback();
      return false;
    }
    search->_freshCall = 0;
  }
  if (_editMode) {
    if (_master) _master->beforePostCallback();
    if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenBeforeInitialPropagationWrapper();
    _inInitialPropagation = 1;
    unsetEditMode();
    _inInitialPropagation = 0;
    if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenAfterInitialPropagationWrapper();
    if (_master) _master->afterPostCallback();
  }
  search->_loopEntered = 1;
  if (!search->_freshCall) {
    if (!jump()) {
      if (_master && _solveDepth == 1) _master->failureCallback();
      return false;
    }
  }
  search->_freshCall = 0;
  QacZTRGoalI* goal = _andStack->popGoal();
  if (goal && goal == static_cast<QacZTRGoalI*>(_failGoal)) {
    // The alternative of a choice point was a plain failure.
    --_numberOfBranches;
    silentFail(nullptr);
  }
  if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenResumeSearchWrapper();
  while (goal) {
    qacztr_solve_stop_here();
    if (_stopped) silentFail(nullptr);
    QacSearchMonitorWrapper* monitors = search->_monitors;
    if (monitors) monitors->whenBeginGoalWrapper(goal);
    QacZTRGoalI* next = goal->execute();
    ++_numberOfGoals;
    monitors = search->_monitors;
    if (monitors) monitors->whenEndGoalWrapper(goal);
    if (_goals) {
      if (next) _andStack->pushGoal(next);
      pushGoals();
      goal = _andStack->popGoal();
    } else {
      goal = next ? next : _andStack->popGoal();
    }
  }
  // The and-stack's sentinel: a solution.
  if (_master && _solveDepth == 1) {
    _master->customInferencersCallback();
    if (_solveDepth == 1) _master->successCallback();
  }
  if (QacSearchMonitorWrapper* monitors = search->_monitors) monitors->whenSuccessWrapper();
  return true;
}

void QacZTRSearchI::endSearch() {
  QacZTRManagerI* m = _manager;
  if (m->_solveDepth - m->_nextDepth != 1)
    m->incorrectSearchUse("You cannot end a search here");
  if (_monitors) _monitors->whenEndSearchWrapper();
  if (_state == Idle) m->incorrectSearchUse("Ending a search is not allowed here");
  if (_state == OnSolution) m->_orStack->goToLastSolve();
  QacZTRSearchEndHookI* hook = _endHook;
  _state = Idle;
  _monitors = nullptr;
  _externalBound = nullptr;
  _endHook = nullptr;
  _bestBound = std::numeric_limits<double>::infinity();
  _firstNext = 1;
  _fresh = 1;
  _limitsStatus = 1;
  _optFilterActive = 1;
  m->_currentSearch = _parent;
  --m->_solveDepth;
  if (!m->_solveDepth) {
    m->setEditMode();
    if (!m->_stateDepth) {
      m->_trail->clear();
      m->_bitsTrail->clear();
    }
    if (m->_master) m->_master->afterSearchCallback();
  } else if (!_savedRecording) {
    m->_trail->setTrailing(false);
  }
  if (hook) hook->searchEnded();
}

void QacZTRSearchI::restart() {
  QacZTRManagerI* m = _manager;
  if (m->_solveDepth - m->_nextDepth != 1)
    m->incorrectSearchUse("The restart method is called from too deep");
  if (_state == Idle) m->incorrectSearchUse("The restart method is not allowed at this time");
  if (_state == OnSolution) {
    const void* label;
    while (QacZTRGoalI* goal = m->_orStack->popGoal(label)) {
      if (label == QacZTRRestoreLabel()) m->runRestoreAction(goal);
    }
    m->notifyBacktrackOneLevel();
  }
  _fresh = 1;
  _state = Started;
  if (m->_solveDepth == 1) m->setEditMode();
  if (_monitors) _monitors->whenRestartSearchWrapper();
}

bool QacZTRManagerI::searchNext() { return _currentSearch->next(); }
void QacZTRManagerI::endSearch() { _currentSearch->endSearch(); }
void QacZTRManagerI::restartSearch() { _currentSearch->restart(); }

bool QacZTRManagerI::solve(QacZTRGoalI* goal, long restore) {
  QacZTRSearchI* search = startSearch(goal);
  const bool found = search->next();
  if (found && restore) search->restart();
  search->endSearch();
  return found;
}

bool QacZTRManagerI::nextSolution() {
  if (_nextDepth > 0) return false;
  if (!_solveDepth) {
    _pushGoalsList = _goals;
    startSearch(new (this) QacZTRPushGoalsI(this));
  }
  return _currentSearch->next();
}

void QacZTRManagerI::add(QacZTRGoalI* goal) {
  if (!goal) reportError(39, "empty handle", "add QacGoal");
  _goals = new (this) GoalCell{goal, _goals};
}

void QacZTRManagerI::addLast(QacZTRGoalI* goal) {
  if (!goal) reportError(39, "empty handle", "addLast QacGoal");
  GoalCell* cell = new (this) GoalCell{goal, nullptr};
  GoalCell** at = &_goals;
  while (*at) at = &(*at)->_next;
  *at = cell;
}

void QacZTRManagerI::pushGoals() {
  for (GoalCell* c = _goals; c; c = c->_next) _andStack->pushGoal(c->_goal);
  _goals = nullptr;
}

void QacZTRManagerI::cleanAndStack() {
  _andStack->reset();
  _andStack->pushGoal(nullptr);
  _andStack->pushGoal(_currentSearch->_rootGoal);
}

void QacZTRManagerI::addMonitor(QacZTRSearchMonitorI* monitor) { _currentSearch->addMonitor(monitor); }

long QacZTRManagerI::setLimitsStatus(long status) const { return _currentSearch->setLimitsStatus(status); }

// ---------------------------------------------------------------------------
// Goals that run searches

QacZTRGoalI* QacOnceAuxI::execute() {
  QacZTRManagerI* m = _manager;
  QacZTRSearchI* search = m->startSearch(_goal);
  const bool found = search->next();
  search->endSearch();
  if (found) return nullptr;
  m->fail();
}

QacZTRGoalI* QacZTRPushGoalsI::execute() {
  QacZTRManagerI* m = _manager;
  m->saveValue(&m->_goals);
  m->pushGoals();
  return nullptr;
}
