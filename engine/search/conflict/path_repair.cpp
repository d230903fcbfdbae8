// Repairing the decision path after a failure and replaying it: the
// ordinary mode flips one decision of a disclosed conflict; the stubborn
// mode re-solves the conflict's decisions as a group under a budget.
#include <algorithm>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/conflict/repair_goals.h"

namespace {
// Paths shorter than this are always replayed from position 0.
constexpr long SafeLevelReplayThreshold = 5000000;
// Right branches a group search may take per attempt.
constexpr long GroupCredit = 100;
}  // namespace

QacZTRGoalI* QacDecisionPath::repairPath(void* label) {
  compressPath();
  conflictsRemoveFrom(_currentLevel);
  long disclose = 1;
  long b = 0;
  auto* limit = static_cast<QacTDRDecisionLimitI*>(_decisionLimit.getValue());
  for (;;) {
    const long c = discloseConflict(disclose);
    if (limit) {
      if (c) {
        limit->resetCounter();
      } else {
        limit->countOne();
        const long reached = limit->check();
        if (reached) _manager->fail();
      }
    }
    b = chooseDecToFlip(c);
    _path[b].negateItself();
    conflictsRemoveFrom(b);
    if (_marks[b] == 0 || _path[b].isTrue()) break;
    if (b == _currentConflict[0]) {
      _marks[b] = 1;
      disclose = 0;
    } else {
      _marks[b] = 0;
      disclose = 1;
    }
    _currentLevel = b;
  }
  _firstChange = b;
  if (_currentConflict.getSize() >= 2) {
    const long level = std::min(b - 1, _currentConflict[1] - 1);
    if (level > SafeLevelReplayThreshold)
      return QacDRPlayPathUpToSafeLevelAndAddOrRemoveGoal(_manager, this, level, label);
  }
  return QacDRAddOrRemoveStartingAtGoal(_manager, this, 0, label);
}

QacZTRGoalI* QacDecisionPath::addOrRemoveStartingAt(long start, void* label) {
  long p = start;
  for (; p < _length; ++p) {
    QacTDRBranchI& d = _path[p];
    if (d.isTrue()) {
      d = QacTDRBranchI();
      if (p < _firstChange) {
        _currentLevel = p;
        conflictsPropagateAt(p);
        _lastFullyPropagatedLevel.setValue(_manager, p);
      }
    } else if (d.isFalse()) {
      d = QacTDRBranchI();
      if (p < _firstChange) {
        _firstChange = p;
        conflictsRemoveFrom(p);
      }
    } else if (_marks[p] == 0) {
      break;
    } else if (p < _firstChange) {
      _lastFullyPropagatedLevel.setValue(_manager, p);
      _currentLevel = p;
      ++_decisionCount;
      d.addToSolver();
      conflictsPropagateAt(p);
    } else {
      // A right branch past the change: still implied only when its
      // alternative has no solution.
      if (_manager->solve(QacDRExecuteNegationOfDecisionGoal(_manager, this, p), 1)) break;
      _currentLevel = p;
      ++_decisionCount;
      _path[p].addToSolver();
    }
  }
  if (p >= _length) return nullptr;
  QacZTRGoalI* left;
  QacZTRGoalI* right;
  if (_marks[p] == 0 && p < _firstChange) {
    left = QacAnd(conflictsPropagateAtGoal(p), QacDRSetlastFullyPropagatedLevel(_manager, this, p),
                  QacDRPlayDecisionLeftBranch(_manager, this, p));
    right = QacAnd(QacDRPlayNegationOfDecisionRightBranch(_manager, this, p), conflictsRemoveFromGoal(p),
                   QacDRSetFirstChange(_manager, this, p));
  } else {
    left = QacDRPlayDecisionLeftBranch(_manager, this, p);
    right = QacDRPlayNegationOfDecisionRightBranch(_manager, this, p);
  }
  return QacAnd(QacOr(left, right), QacDRAddOrRemoveStartingAtGoal(_manager, this, p + 1, label));
}

bool QacDecisionPath::solveGroupInPath(long& credit, long playWholeFirst) {
  if (playWholeFirst) {
    if (_manager->solve(QacPlayPathNoFreezeUpTo(_manager, this, _groupEnd), 1)) return true;
    --credit;
  }
  QacZTRIntVarArray vars;
  vars._ctor(_manager, _groupEnd - _groupStart + 1);
  for (long p = _groupStart; p <= _groupEnd; ++p) vars[p - _groupStart] = _path[p].getVar();
  return _manager->solve(QacAnd(QacPlayPathNoFreezeUpTo(_manager, this, _groupStart - 1),
                                QacDRGenerateWithoutConflict(_manager, vars, this, credit),
                                QacDRInjectValues(_manager, vars, this, _groupStart)),
                         1);
}

QacZTRGoalI* QacDecisionPath::repairPathStubborn() {
  compressPath();
  conflictsRemoveFrom(_currentLevel);
  long disclosed = discloseConflict(1);
  long b = _currentConflict[_currentConflict.getSize() - 1];
  bool solved = false;
  bool toGroupStep = disclosed != 0;
  if (!disclosed) {
    while (b != 0) {
      relocateConflict(b);
      conflictsRemoveFrom(b + 1);
      _firstChange = b + 1;
      long credit = GroupCredit;
      if (solveGroupInPath(credit, 0)) {
        solved = true;
        break;
      }
      if (credit > 0) {
        disclosed = continueDiscloseConflict();
        b = _currentConflict[_currentConflict.getSize() - 1];
        if (disclosed) {
          toGroupStep = true;
          break;
        }
        continue;
      }
      const long p = (b / 3) * 2;
      relocateGroup(p);
      conflictsRemoveFrom(p);
      _firstChange = p;
      solved = true;
      break;
    }
    if (!solved && b == 0) toGroupStep = true;
  }
  if (toGroupStep && !solved) {
    relocateConflict(b);
    conflictsRemoveFrom(b);
    _firstChange = b;
    long credit = GroupCredit;
    if (!solveGroupInPath(credit, 0)) {
      if (credit < 1) {
        const long f = chooseDecToFlip(1);
        _path[f].negateItself();
        conflictsRemoveFrom(f);
        _firstChange = f;
      } else {
        liftOnGroup();
        conflictsRemoveFrom(b);
        _firstChange = b;
        credit = GroupCredit;
        if (!solveGroupInPath(credit, 1)) {
          const long p = (b / 3) * 2;
          relocateGroup(p);
          conflictsRemoveFrom(p);
          _firstChange = p;
        }
      }
    }
  }
  _stubbornCredit = 30;
  _maxDepth = -1;
  _lowestChangedDepth = 0;
  return QacDRStubbornAddStartingAtGoal(_manager, this, 0);
}

QacZTRGoalI* QacDecisionPath::stubbornAddOrRemoveStartingAt(long start) {
  hasReachedDepth(start - 1);
  long p = start;
  for (; p < _length && _path[p].isTrue(); ++p) {
    if (p < _firstChange) {
      conflictsPropagateAt(p);
      _lastFullyPropagatedLevel.setValue(_manager, p);
    }
    _stack.useIndex(p, QacTDRBranchI());
    _stack[p] = _path[p];
    hasReachedDepth(p);
  }
  if (p >= _length) return nullptr;
  return QacAnd(QacDRTakeStickyDecision(_manager, this, p), QacDRStubbornAddStartingAtGoal(_manager, this, p + 1));
}
