#include "engine/core/manager/choice_points.h"

#include <cfenv>
#include <ostream>
#include <vector>

#include "engine/core/bits/bits_trail.h"
#include "engine/core/manager/goals.h"
#include "engine/core/base/abort.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"

// ---------------------------------------------------------------------------
// Or-stack records

template <bool Extended>
void QacZTROrStack::pushRecord(QacZTRGoalI* goal, unsigned long second, const void* label) {
  QacZTRManagerI* m = _manager;
  ++_depth;
  ++m->_stamp;
  check(RecordWords);
  long* r = _top;
  r[Label] = reinterpret_cast<long>(label);
  r[HeapIndex] = m->_heap->getIndex();
  r[AndIndex] = m->_andStack->getIndex();
  r[AndMaxIndex] = m->_andStack->getMaxIndex();
  r[BitsTrailIndex] = m->_bitsTrail->getIndex();
  r[TrailIndex] = m->_trail->getIndex();
  r[Link] = 0;
  r[Second] = second;
  r[Start] = _index;
  r[Goal] = reinterpret_cast<long>(goal);
  _top = r + RecordWords;
  _index += RecordWords;
  m->_andStack->incrMaxIndex();
}

void QacZTROrStack::pushGoal(QacZTRGoalI* goal, const void* label, long fast) {
  if (goal && label != QacZTRRestoreLabel() && label != QacZTRSilentOrLabel()) ++_numberOfChoicePoints;
  pushRecord<false>(goal, fast ? reinterpret_cast<long>(QacZTRFastRestoreLabel()) : 0, label);
}

void QacZTROrStack::pushExtGoal(QacZTRGoalI* first, QacZTRGoalI* second, const void* label) {
  if (first && label != QacZTRRestoreLabel()) ++_numberOfChoicePoints;
  pushRecord<true>(first, reinterpret_cast<long>(second), label);
}

void QacZTROrStack::repushExtGoal(QacZTRGoalI* first, QacZTRGoalI* second, const void* label) {
  pushRecord<true>(first, reinterpret_cast<long>(second), label);
}

// Extended pops restore the trail before the queue; plain pops the queue
// first.
template <bool Extended>
QacZTRGoalI* QacZTROrStack::popRecord(QacZTRGoalI*& second, const void*& label) {
  QacZTRManagerI* m = _manager;
  --_depth;
  const long* r = _top - RecordWords;
  QacZTRGoalI* goal = reinterpret_cast<QacZTRGoalI*>(r[Goal]);
  const unsigned long start = r[Start];
  const long mark = r[Second];
  second = reinterpret_cast<QacZTRGoalI*>(mark);
  label = reinterpret_cast<const void*>(r[Label]);
  if (mark != reinterpret_cast<long>(QacZTRFastRestoreLabel())) {
    QacZTRAndStack* andStack = m->_andStack;
    andStack->setMaxIndex(r[AndMaxIndex]);
    andStack->moveTo(r[AndIndex]);
    if (!Extended) m->_queue->restore();
    m->_trail->restore(r[TrailIndex]);
    m->_bitsTrail->restore(r[BitsTrailIndex]);
    if (Extended) m->_queue->restore();
    m->_heap->setIndex(r[HeapIndex]);
  }
  moveDownTo(start);
  ++m->_stamp;
  ++m->_failStamp;
  // Ranges cached by computed float expressions predate the restore.
  ++m->_computationStamp;
  m->_arrayLocked.setValue(m, 0);
  return goal;
}

QacZTRGoalI* QacZTROrStack::popGoal(const void*& label) {
  QacZTRGoalI* second;
  return popRecord<false>(second, label);
}

QacZTRGoalI* QacZTROrStack::popExtGoal(QacZTRGoalI*& second, const void*& label) {
  return popRecord<true>(second, label);
}

void QacZTROrStack::goToLastSolve() {
  QacZTRManagerI* m = _manager;
  // 1. Drop the records above the sentinel, chaining the restore records
  //    through their link word: each points at the one found before it,
  //    which lies above it. Parts are not freed when the index goes down,
  //    so the records stay readable.
  long* lowestRestore = nullptr;
  for (;;) {
    long* r = topRecord();
    if (!r[Goal]) break;
    if (reinterpret_cast<const void*>(r[Label]) == QacZTRRestoreLabel()) {
      r[Link] = reinterpret_cast<long>(lowestRestore);
      lowestRestore = r;
    }
    moveDownTo(r[Start]);
    --_depth;
  }
  // 2. The sentinel gives the and-stack back its state at the search start.
  const long* sentinel = topRecord();
  const unsigned long andIndex = sentinel[AndIndex];
  const unsigned long andMaxIndex = sentinel[AndMaxIndex];
  moveDownTo(sentinel[Start]);
  --_depth;
  // 3. Copy the kept records down, lowest first. A copy never lands above
  //    the source of a record still to be copied.
  for (long* source = lowestRestore; source;) {
    long words[RecordWords];
    for (int i = 0; i < RecordWords; ++i) words[i] = source[i];
    source = reinterpret_cast<long*>(words[Link]);
    check(RecordWords);
    words[Link] = 0;
    words[Start] = _index;
    long* target = _top;
    for (int i = 0; i < RecordWords; ++i) target[i] = words[i];
    _top += RecordWords;
    _index += RecordWords;
    ++_depth;
  }
  // 4.
  m->_andStack->setMaxIndex(andMaxIndex);
  m->_andStack->moveTo(andIndex);
  ++m->_stamp;
  ++m->_failStamp;
  ++m->_computationStamp;
}

void QacPrintOrStack(QacZTROrStack* orStack) {
  QacZTRManagerI* m = orStack->getManager();
  std::ostream& out = m->getStream();
  // Walk down from the top, then print bottom up.
  std::vector<char> marks;
  unsigned long at = orStack->getIndex();
  while (at >= QacZTROrStack::RecordWords) {
    const long* r = orStack->wordsAt(at - QacZTROrStack::RecordWords);
    const void* goal = reinterpret_cast<const void*>(r[QacZTROrStack::Goal]);
    char mark = 'g';
    if (!goal) mark = 's';
    else if (reinterpret_cast<const void*>(r[QacZTROrStack::Label]) == QacZTRRestoreLabel()) mark = 'r';
    else if (goal == m->_failGoal) mark = 'f';
    marks.push_back(mark);
    at = r[QacZTROrStack::Start];
  }
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) out << '|' << *it;
  out << '|' << "====" << m->_andStack->getIndex() << std::endl;
}

void QacVisitOrStack(QacZTRManagerI* manager, const void* label, long apply) {
  QacZTROrStack* orStack = manager->_orStack;
  unsigned long at = orStack->getIndex();
  long* top = nullptr;
  long* noted = nullptr;
  long* sentinel = nullptr;
  std::vector<long*> records;
  while (at >= QacZTROrStack::RecordWords) {
    long* r = orStack->wordsAt(at - QacZTROrStack::RecordWords);
    if (!r[QacZTROrStack::Goal]) {
      sentinel = r;
      break;
    }
    if (!top) top = r;
    records.push_back(r);
    if (reinterpret_cast<const void*>(r[QacZTROrStack::Label]) == label) noted = r;
    at = r[QacZTROrStack::Start];
  }
  if (!noted) noted = top;
  if (!apply || !noted || (sentinel && reinterpret_cast<const void*>(sentinel[QacZTROrStack::Label]) == label))
    return;
  const long failGoal = reinterpret_cast<long>(manager->_failGoal);
  bool inRange = false;
  for (long* r : records) {
    if (r == noted) inRange = true;
    if (inRange) {
      r[QacZTROrStack::Goal] = failGoal;
      r[QacZTROrStack::Second] = failGoal;
    }
  }
}

// ---------------------------------------------------------------------------
// Choice points, failures and backtracking of the manager

void QacZTRManagerI::pushBranchRun(int64_t direction) {
  if (_branchRuns && _branchRuns->_direction == direction) return;
  BranchRun* cell = new (this) BranchRun{direction, _branchRuns};
  saveValue(&_branchRuns);
  _branchRuns = cell;
}

void QacZTRManagerI::runRestoreAction(QacZTRGoalI* goal) {
  // Records labelled with the restore label always hold a reversible action.
  static_cast<QacZTRReversibleI*>(goal)->getAction()->execute();
}

void QacZTRManagerI::notifyBacktrackOneLevel() {
  if (_currentSearch && _currentSearch->_monitors)
    _currentSearch->_monitors->whenBacktrackOneLevelWrapper(engineHandle());
}

void QacZTRManagerI::executeOr(QacZTRGoalI* first, QacZTRGoalI* second, const void* label) {
  const bool silent = label == QacZTRSilentOrLabel();
  QacSearchMonitorWrapper* monitors = _currentSearch ? _currentSearch->_monitors : nullptr;
  if (!silent) {
    if (monitors) monitors->whenChoicePointWrapper();
    if (_master) _master->choicePointCallback();
  }
  if (_replayLeft) {
    saveValue(&_replayLeft);
    _replayLeft = nullptr;
  }
  _orStack->pushExtGoal(first, second, label);
  _andStack->pushGoal(first);
  if (!silent) {
    ++_numberOfBranches;
    if (monitors) monitors->whenBranchWrapper(0);
    if (_master) _master->branchCallback(0);
  }
  if (_master) {
    _master->saveNodeValuesCallback();
    if (!silent) _master->resetLastBranchCallback();
  }
  pushBranchRun(0);
  if (!silent) {
    saveValue(&_searchDepth);
    ++_searchDepth;
    saveValue(&_searchLeftDepth);
    ++_searchLeftDepth;
  }
}

bool QacZTRManagerI::popOr(QacZTRGoalI*& first, QacZTRGoalI*& second, const void*& label) {
  first = _orStack->popExtGoal(second, label);
  if (!first) return false;
  if (label == QacZTRRestoreLabel()) runRestoreAction(first);
  else notifyBacktrackOneLevel();
  return true;
}

bool QacZTRManagerI::jump() {
  QacSearchMonitorWrapper* monitors = _currentSearch ? _currentSearch->_monitors : nullptr;
  if (monitors) monitors->whenBeforeFailWrapper();
  if (_master) _master->beforeFailCallback();
  QacZTRGoalI* first;
  QacZTRGoalI* second;
  const void* label;
  if (_stopped) {
    // Unwind the whole search down to its sentinel.
    while ((first = _orStack->popExtGoal(second, label))) {
      if (label == QacZTRRestoreLabel()) runRestoreAction(first);
      else notifyBacktrackOneLevel();
    }
    return false;
  }
  if (_label) {
    while (popOr(first, second, label) && label != _label) {
    }
  } else {
    while (popOr(first, second, label) && label == QacZTRRestoreLabel()) {
    }
  }
  if (!first) return false;
  int64_t direction = 1;
  if (_replayLeft) {
    _andStack->pushGoal(first);
    direction = 0;
  } else {
    _andStack->pushGoal(second);
  }
  pushBranchRun(direction);
  const bool silent = label == QacZTRSilentOrLabel();
  if (!silent) {
    ++_numberOfBranches;
    saveValue(&_searchDepth);
    ++_searchDepth;
    if (direction == 0) {
      saveValue(&_searchLeftDepth);
      ++_searchLeftDepth;
    }
  }
  // The monitor list may have changed with the trail.
  monitors = _currentSearch ? _currentSearch->_monitors : nullptr;
  if (monitors) monitors->whenAfterFailWrapper();
  if (!silent) {
    if (monitors) monitors->whenBranchWrapper(direction);
    if (_master) _master->branchCallback(direction);
  }
  return true;
}

void QacZTRManagerI::fail(const void* label) {
  ++_numberOfFails;
  qacztr_fail_stop_here(this, label);
  _label = label;
  if (_nextDepth) failInternal();
  throw QacZTRFailException();
}

void QacZTRManagerI::silentFail(const void* label) {
  _label = label;
  if (_nextDepth) failInternal();
  throw QacZTRFailException();
}

void QacZTRManagerI::failInternal() {
  releaseTempArrays();
  if (fegetround() != FE_TONEAREST) fesetround(FE_TONEAREST);
  QAC_JUMP_RECOVERY(_currentSearch->_recovery);
}

void QacZTRManagerI::failReversible() {
  if (_solveDepth) failInternal();
  throw QacZTRFailException();
}

void QacZTRManagerI::stopDueToGlobalLimit() {
  if (!_stopped) setStoppedByLimit();
  silentFail(nullptr);
}

void QacZTRManagerI::exitSearch() {
  setStoppedByExit();
  silentFail(nullptr);
}

void QacZTRManagerI::pushState(const void* label) {
  ++_stateDepth;
  _trail->setTrailing(true);
  _bitsTrail->setTrailing(true);
  _orStack->pushGoal(nullptr, label, 0);
}

void QacZTRManagerI::popState() {
  if (--_stateDepth < 0) {
    _stateDepth = 0;
    incorrectSearchUse("Too much pop State");
  }
  const void* label;
  while (QacZTRGoalI* goal = _orStack->popGoal(label)) {
    if (label == QacZTRRestoreLabel()) runRestoreAction(goal);
  }
  notifyBacktrackOneLevel();
}

void QacZTRManagerI::addReversibleAction(QacZTRGoalI* action) {
  QacZTRGoalI* wrapper = new (this) QacZTRReversibleI(this, action);
  _orStack->pushGoal(wrapper, QacZTRRestoreLabel(), 0);
}

void QacZTRManagerI::addFastReversibleAction(QacZTRGoalI* action) {
  QacZTRGoalI* wrapper = new (this) QacZTRReversibleI(this, action);
  _orStack->pushGoal(wrapper, QacZTRRestoreLabel(), 1);
  --_stamp;  // the push opens no new recording epoch
}
